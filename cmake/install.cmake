# `cmake --install` puts the game where a desktop finds it:
#   bin/pairflow
#   share/pairflow/assets/...                      (found by the program relative to itself)
#   share/applications/org.pairflow.pairflow.desktop
#   share/metainfo/org.pairflow.pairflow.metainfo.xml
#   share/locale/<lang>/LC_MESSAGES/pairflow.mo
#   share/icons/hicolor/NxN/apps/org.pairflow.pairflow.png   (drawn by tools/app_icon at build time)
include(GNUInstallDirs)
set(PF_APP_ID org.pairflow.pairflow)

install(TARGETS pairflow RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${CMAKE_SOURCE_DIR}/assets/ DESTINATION ${CMAKE_INSTALL_DATADIR}/pairflow/assets)
configure_file(${CMAKE_SOURCE_DIR}/dist/${PF_APP_ID}.metainfo.xml ${CMAKE_BINARY_DIR}/dist/${PF_APP_ID}.metainfo.xml.in @ONLY)
# Both carry their translations (cmake/translations.cmake makes them).
include(${CMAKE_CURRENT_LIST_DIR}/translations.cmake)
install(FILES ${CMAKE_BINARY_DIR}/dist/${PF_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_BINARY_DIR}/dist/${PF_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

set(icon_dir ${CMAKE_BINARY_DIR}/icons)
set(icon_files)
foreach(size 16 24 32 48 64 128 256 512)
  list(APPEND icon_files ${icon_dir}/${size}x${size}/apps/${PF_APP_ID}.png)
endforeach()
add_custom_command(OUTPUT ${icon_files}
  COMMAND app_icon ${icon_dir} ${PF_APP_ID}
  DEPENDS app_icon
  COMMENT "Drawing the desktop icons")
add_custom_target(pairflow_icons ALL DEPENDS ${icon_files})
install(DIRECTORY ${icon_dir}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor)

# The installed program looks for its assets at this path relative to its own folder.
file(RELATIVE_PATH PF_INSTALLED_ASSETS ${CMAKE_INSTALL_FULL_BINDIR}
     ${CMAKE_INSTALL_FULL_DATADIR}/pairflow/assets)
