# The catalogues of po/: each <lang>.po is compiled by msgfmt into
#   <build>/locale/<lang>/LC_MESSAGES/pairflow.mo      (where the program in the build tree finds it)
# and installed as share/locale/<lang>/LC_MESSAGES/pairflow.mo. The desktop entry and the metainfo get
# their translations from the same catalogues. tools/update_po.sh gathers the texts into po/.
find_program(PF_MSGFMT msgfmt REQUIRED)
set(PF_LANGUAGES fr de es)
set(PF_LOCALE_DIR ${CMAKE_BINARY_DIR}/locale)
set(mo_files)
foreach(lang IN LISTS PF_LANGUAGES)
  set(mo ${PF_LOCALE_DIR}/${lang}/LC_MESSAGES/pairflow.mo)
  add_custom_command(OUTPUT ${mo}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${PF_LOCALE_DIR}/${lang}/LC_MESSAGES
    COMMAND ${PF_MSGFMT} --check-format -o ${mo} ${CMAKE_SOURCE_DIR}/po/${lang}.po
    DEPENDS ${CMAKE_SOURCE_DIR}/po/${lang}.po
    COMMENT "Compiling the ${lang} catalogue")
  list(APPEND mo_files ${mo})
  install(FILES ${mo} DESTINATION ${CMAKE_INSTALL_LOCALEDIR}/${lang}/LC_MESSAGES)
endforeach()

# msgfmt --desktop / --xml read the languages from po/LINGUAS.
set(desktop_out ${CMAKE_BINARY_DIR}/dist/${PF_APP_ID}.desktop)
set(metainfo_out ${CMAKE_BINARY_DIR}/dist/${PF_APP_ID}.metainfo.xml)
set(po_files)
foreach(lang IN LISTS PF_LANGUAGES)
  list(APPEND po_files ${CMAKE_SOURCE_DIR}/po/${lang}.po)
endforeach()
add_custom_command(OUTPUT ${desktop_out}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/dist
  COMMAND ${PF_MSGFMT} --desktop -d ${CMAKE_SOURCE_DIR}/po --template ${CMAKE_SOURCE_DIR}/dist/${PF_APP_ID}.desktop
          -o ${desktop_out}
  DEPENDS ${CMAKE_SOURCE_DIR}/dist/${PF_APP_ID}.desktop ${po_files} ${CMAKE_SOURCE_DIR}/po/LINGUAS
  COMMENT "Translating the desktop entry")
add_custom_command(OUTPUT ${metainfo_out}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/dist
  COMMAND ${PF_MSGFMT} --xml -d ${CMAKE_SOURCE_DIR}/po --template ${CMAKE_BINARY_DIR}/dist/${PF_APP_ID}.metainfo.xml.in
          -o ${metainfo_out}
  DEPENDS ${CMAKE_BINARY_DIR}/dist/${PF_APP_ID}.metainfo.xml.in ${po_files} ${CMAKE_SOURCE_DIR}/po/LINGUAS
  COMMENT "Translating the metainfo")
add_custom_target(pairflow_translations ALL DEPENDS ${mo_files} ${desktop_out} ${metainfo_out})

# Only the catalogue reader knows where the build tree keeps its catalogues, for programs that run from
# elsewhere in it (the tests).
set_source_files_properties(engine/i18n.cpp PROPERTIES COMPILE_DEFINITIONS "PF_BUILD_LOCALEDIR=\"${PF_LOCALE_DIR}\"")
