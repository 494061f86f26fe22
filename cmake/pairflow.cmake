# pf_library(<target> <folder> <deps...>): a static library from every .cpp below the folder (an
# interface library when it has none), linking <deps>. One folder, one library: what a folder holds is
# the layer it builds.
function(pf_library target folder)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${folder}/*.cpp)
  if(sources)
    add_library(${target} STATIC ${sources})
    target_link_libraries(${target} PUBLIC ${ARGN})
    target_include_directories(${target} PUBLIC ${CMAKE_SOURCE_DIR})
  else()
    add_library(${target} INTERFACE)
    target_link_libraries(${target} INTERFACE ${ARGN})
    target_include_directories(${target} INTERFACE ${CMAKE_SOURCE_DIR})
  endif()
endfunction()

# pf_test(<folder> <deps...>): one test program per folder of tests/, each test found by CTest.
function(pf_test folder)
  file(GLOB_RECURSE found CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*.cpp)
  if(NOT found)
    return()
  endif()
  set(target test_${folder})
  add_executable(${target} ${found})
  # Programs that link the game (the autoplay library links it too) reset the game's statics.
  if("pf_game" IN_LIST ARGN OR "pf_autoplay" IN_LIST ARGN)
    set(statics pf_testing_game_statics)
  else()
    set(statics pf_testing_engine_statics)
  endif()
  target_link_libraries(${target} PRIVATE ${ARGN} pf_testing ${statics} GTest::gtest GTest::gmock)
  # The test environment goes in through `env` as the program's launcher: an ENVIRONMENT list given to
  # gtest_discover_tests is split at its semicolons, and only its first variable would reach the tests.
  set_property(TARGET ${target} PROPERTY CROSSCOMPILING_EMULATOR
    env SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy PF_ASSETS=${CMAKE_SOURCE_DIR}/assets)
  gtest_discover_tests(${target}
    WORKING_DIRECTORY ${CMAKE_BINARY_DIR}
    DISCOVERY_TIMEOUT 60)
endfunction()
