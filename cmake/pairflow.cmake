# pf_library(<target> <folders> <deps...> [EXCLUDE <files...>] [EXTRA <files...>]): a static library from
# every .cpp below the folders, less the EXCLUDE files and plus the EXTRA ones (paths from the source root).
# A library built from a folder that holds parts of two layers uses these to take only its own layer.
function(pf_library target folders)
  cmake_parse_arguments(PARSE_ARGV 2 arg "" "" "EXCLUDE;EXTRA")
  set(sources)
  foreach(folder IN LISTS folders)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${folder}/*.cpp)
    list(APPEND sources ${found})
  endforeach()
  foreach(file IN LISTS arg_EXCLUDE)
    list(REMOVE_ITEM sources ${CMAKE_SOURCE_DIR}/${file})
  endforeach()
  foreach(file IN LISTS arg_EXTRA)
    list(APPEND sources ${CMAKE_SOURCE_DIR}/${file})
  endforeach()
  if(sources)
    add_library(${target} STATIC ${sources})
    target_link_libraries(${target} PUBLIC ${arg_UNPARSED_ARGUMENTS})
    target_include_directories(${target} PUBLIC ${CMAKE_SOURCE_DIR})
  else()
    add_library(${target} INTERFACE)
    target_link_libraries(${target} INTERFACE ${arg_UNPARSED_ARGUMENTS})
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
  # The board and autoplay libraries link the game, so their tests reset the game's statics too.
  if("pf_game" IN_LIST ARGN OR "pf_board" IN_LIST ARGN OR "pf_autoplay" IN_LIST ARGN)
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
