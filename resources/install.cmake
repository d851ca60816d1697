# The installation: one program folder (CMAKE_INSTALL_PREFIX, by default
# /opt/plakato) with Plakato, Brisko2, Defaults.dat, languages/ and the
# install marker, plus the desktop integration under PLAKATO_SYSTEM_PREFIX
# (/usr/local; the Debian package uses /usr): a launcher on the PATH, the
# desktop file, the icons and the AppStream metainfo. The polkit action goes
# where polkit reads actions, /usr/share/polkit-1/actions.

set(PLAKATO_SYSTEM_PREFIX "/usr/local" CACHE PATH
    "Where the launcher, the desktop file, the icons and the metainfo are installed")
set(PLAKATO_APP_ID "example.plakato.Plakato" CACHE STRING
    "Application id: the names of the desktop file, the icon and the metainfo")
set(PLAKATO_POLKIT_ACTIONS_DIR "/usr/share/polkit-1/actions")

set(program_dir "${CMAKE_INSTALL_PREFIX}")
if(NOT IS_ABSOLUTE "${program_dir}")
  message(FATAL_ERROR "CMAKE_INSTALL_PREFIX must be an absolute path")
endif()
set(PLAKATO_PROGRAM "${program_dir}/Plakato")
set(PLAKATO_UPDATER "${program_dir}/Brisko2")

set(desktop_dir ${CMAKE_CURRENT_BINARY_DIR}/desktop)
configure_file(desktop/plakato.desktop.in ${desktop_dir}/${PLAKATO_APP_ID}.desktop @ONLY)
configure_file(desktop/plakato.metainfo.xml.in ${desktop_dir}/${PLAKATO_APP_ID}.metainfo.xml @ONLY)
configure_file(desktop/plakato-update.policy.in ${desktop_dir}/${PLAKATO_APP_ID}.update.policy @ONLY)
file(WRITE ${desktop_dir}/Plakato.installed
     "Plakato ${PROJECT_VERSION} is installed here; its users' data lies in their documents folders.\n")
# An absolute link: the launcher and the program folder lie in different
# top-level folders (/usr and /opt), which Debian links absolutely.
file(CREATE_LINK ${PLAKATO_PROGRAM} ${desktop_dir}/plakato SYMBOLIC)

# The documents Debian asks of a package: the copyright file (DEP-5), the
# changelog and the launcher's manual page, the latter two compressed as
# gzip -9n does (no name or time stamp, the same bytes every build).
set(doc_dir ${CMAKE_CURRENT_BINARY_DIR}/doc)
set(PLAKATO_PROGRAM_DIR "${program_dir}")
configure_file(doc/copyright ${doc_dir}/copyright @ONLY)
configure_file(doc/changelog ${doc_dir}/changelog @ONLY)
configure_file(doc/plakato.1 ${doc_dir}/plakato.1 @ONLY)
set(doc_gz)
foreach(name changelog plakato.1)
  add_custom_command(OUTPUT ${doc_dir}/${name}.gz
    COMMAND sh -c "gzip -9n < '${doc_dir}/${name}' > '${doc_dir}/${name}.gz.tmp'"
    COMMAND ${CMAKE_COMMAND} -E rename ${doc_dir}/${name}.gz.tmp ${doc_dir}/${name}.gz
    DEPENDS ${doc_dir}/${name} VERBATIM)
  list(APPEND doc_gz ${doc_dir}/${name}.gz)
endforeach()
add_custom_target(package_docs ALL DEPENDS ${doc_gz})

# The program's icon at the sizes desktops look for.
set(icon_svg ${CMAKE_CURRENT_SOURCE_DIR}/art/ICON_128.svg)
set(icon_pngs)
foreach(size 16 24 32 48 64 128 256)
  set(png ${desktop_dir}/icons/${size}/${PLAKATO_APP_ID}.png)
  add_custom_command(OUTPUT ${png}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${desktop_dir}/icons/${size}
    COMMAND ${RSVG_CONVERT} --format=png --width=${size} --height=${size} --output=${png} ${icon_svg}
    DEPENDS ${icon_svg} VERBATIM)
  list(APPEND icon_pngs ${png})
  install(FILES ${png}
          DESTINATION ${PLAKATO_SYSTEM_PREFIX}/share/icons/hicolor/${size}x${size}/apps)
endforeach()
add_custom_target(desktop_icons ALL DEPENDS ${icon_pngs})

# The program folder.
if(TARGET Plakato)
  install(TARGETS Plakato RUNTIME DESTINATION ${program_dir})
endif()
if(TARGET Brisko2)
  install(TARGETS Brisko2 RUNTIME DESTINATION ${program_dir})
endif()
install(FILES ${CMAKE_CURRENT_SOURCE_DIR}/Defaults.dat ${desktop_dir}/Plakato.installed
        DESTINATION ${program_dir})
install(FILES ${PLAKATO_LANGUAGE_FILES} DESTINATION ${program_dir}/languages)

# The desktop integration.
install(FILES ${desktop_dir}/plakato DESTINATION ${PLAKATO_SYSTEM_PREFIX}/bin)
install(FILES ${desktop_dir}/${PLAKATO_APP_ID}.desktop
        DESTINATION ${PLAKATO_SYSTEM_PREFIX}/share/applications)
install(FILES ${icon_svg} RENAME ${PLAKATO_APP_ID}.svg
        DESTINATION ${PLAKATO_SYSTEM_PREFIX}/share/icons/hicolor/scalable/apps)
install(FILES ${desktop_dir}/${PLAKATO_APP_ID}.metainfo.xml
        DESTINATION ${PLAKATO_SYSTEM_PREFIX}/share/metainfo)
install(FILES ${desktop_dir}/${PLAKATO_APP_ID}.update.policy
        DESTINATION ${PLAKATO_POLKIT_ACTIONS_DIR})
install(FILES ${doc_dir}/copyright ${doc_dir}/changelog.gz
        DESTINATION ${PLAKATO_SYSTEM_PREFIX}/share/doc/plakato)
install(FILES ${doc_dir}/plakato.1.gz DESTINATION ${PLAKATO_SYSTEM_PREFIX}/share/man/man1)
# What lintian is told about the package, with the reason: only where
# Debian's packages put it.
if(PLAKATO_SYSTEM_PREFIX STREQUAL "/usr")
  install(FILES doc/lintian-overrides RENAME plakato DESTINATION /usr/share/lintian/overrides)
endif()

# The shipped translation files pass their check; broken ones do not. The
# check is a script, the same in every build: the sanitizer build leaves it out.
if(PLAKATO_TESTS AND NOT PLAKATO_SANITIZE)
  add_test(NAME check_languages COMMAND ${CMAKE_SOURCE_DIR}/tools/check-languages)
  add_test(NAME check_languages_faults
           COMMAND ${CMAKE_SOURCE_DIR}/tests/languages/check_languages_test ${CMAKE_SOURCE_DIR})
  set_tests_properties(check_languages check_languages_faults PROPERTIES TIMEOUT 300)
endif()

if(PLAKATO_TESTS)
  # An install into a temporary root and the Debian package, each run as a
  # user would run them, each on a display of its own: they click with the
  # real pointer.
  if(TARGET Plakato AND TARGET Brisko2)
    add_test(NAME install_into_destdir
             COMMAND ${CMAKE_SOURCE_DIR}/tests/support/own-display
                     ${CMAKE_SOURCE_DIR}/tests/install/install_test ${CMAKE_BINARY_DIR}
                     ${CMAKE_INSTALL_PREFIX} ${PLAKATO_SYSTEM_PREFIX} ${PLAKATO_APP_ID})
    set_tests_properties(install_into_destdir PROPERTIES TIMEOUT 600)
    # A package of sanitizer builds is no package anyone installs.
    if(NOT PLAKATO_SANITIZE)
      add_test(NAME debian_package
               COMMAND ${CMAKE_SOURCE_DIR}/tests/support/own-display
                       ${CMAKE_SOURCE_DIR}/tests/install/package_test ${CMAKE_BINARY_DIR}
                       ${CMAKE_INSTALL_PREFIX} ${PLAKATO_SYSTEM_PREFIX})
      set_tests_properties(debian_package PROPERTIES TIMEOUT 600)
    endif()
  endif()
endif()

if(PLAKATO_TESTS AND TARGET Plakato AND NOT PLAKATO_SANITIZE)
  # Pictures of the main window in languages of other scripts and lengths,
  # left in the build folder to be looked at (the normal build's is enough).
  add_test(NAME main_window_languages
           COMMAND ${CMAKE_SOURCE_DIR}/tests/support/own-display
                   ${CMAKE_SOURCE_DIR}/tests/install/language_screenshots ${PLAKATO_BIN_DIR}
                   ${CMAKE_BINARY_DIR}/screenshots 6:German 9:Russian 24:Arabic 22:Japanese)
  set_tests_properties(main_window_languages PROPERTIES TIMEOUT 600)
endif()
