# What `cmake --install` puts under the prefix, and the Debian package made
# from it with `cpack -G DEB`. Included from the top CMakeLists.txt.
include(GNUInstallDirs)

set(SPIN_DAEMON_DIR "${CMAKE_INSTALL_LIBEXECDIR}/xscreensaver")
set(SPIN_DAEMON_CONFIG_DIR "${CMAKE_INSTALL_DATADIR}/xscreensaver/config")
set(generated "${CMAKE_CURRENT_BINARY_DIR}/packaging")
file(MAKE_DIRECTORY ${generated}/daemon ${generated}/screensavers ${generated}/applications)

# Each file is configured from its template here, then the program's own
# texts ({{...}}, from its entry in src/programs/) are filled in at build time.
set(texts "")
foreach(program ${SPIN_PROGRAMS})
  set(SAVER_NAME ${program})
  string(TOUPPER ${program} SAVER_UPPER)
  set(SAVER_SEE_ALSO "")
  foreach(other ${SPIN_PROGRAMS})
    if(NOT other STREQUAL program)
      string(APPEND SAVER_SEE_ALSO ".BR ${other} (6),\n")
    endif()
  endforeach()
  string(STRIP "${SAVER_SEE_ALSO}" SAVER_SEE_ALSO)
  string(REGEX REPLACE ",$" "" SAVER_SEE_ALSO "${SAVER_SEE_ALSO}")
  foreach(pair "saver.6.in;${program}.6" "saver.xml.in;${program}.xml"
               "screensaver.desktop.in;screensavers/${program}.desktop"
               "application.desktop.in;applications/${program}.desktop")
    list(GET pair 0 template)
    list(GET pair 1 file)
    configure_file(packaging/${template} ${generated}/templates/${file} @ONLY)
    add_custom_command(
      OUTPUT ${generated}/${file}
      COMMAND spin_program_texts ${program} ${generated}/templates/${file} ${generated}/${file}
      DEPENDS spin_program_texts ${generated}/templates/${file}
      VERBATIM)
    list(APPEND texts ${generated}/${file})
  endforeach()

  install(TARGETS ${program} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  # The daemon runs its savers from its own folder: a link to the program.
  file(RELATIVE_PATH link_target "/${SPIN_DAEMON_DIR}" "/${CMAKE_INSTALL_BINDIR}/${program}")
  file(CREATE_LINK ${link_target} ${generated}/daemon/${program} SYMBOLIC)
  install(FILES ${generated}/daemon/${program} DESTINATION ${SPIN_DAEMON_DIR})
  install(FILES ${generated}/${program}.xml DESTINATION ${SPIN_DAEMON_CONFIG_DIR})
  install(FILES ${generated}/screensavers/${program}.desktop
          DESTINATION ${CMAKE_INSTALL_DATADIR}/applications/screensavers)
  install(FILES ${generated}/applications/${program}.desktop
          DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  install(FILES ${generated}/${program}.6 DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
endforeach()
add_custom_target(spin_program_files ALL DEPENDS ${texts})
install(FILES LICENSE README.md DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(FILES src/machine/display/font/LICENSE-Terminus.txt DESTINATION ${CMAKE_INSTALL_DOCDIR})

set(CPACK_PACKAGE_NAME spinrings)
set(CPACK_PACKAGE_VENDOR "spinrings developers")
set(CPACK_PACKAGE_CONTACT "spinrings developers <spinrings@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "three screen savers of spinning rings of points")
set(CPACK_PACKAGE_DESCRIPTION
    "spinsong, spinpace and spinkeys fill the screen with trails of rings of
single points that turn, breathe and change colour while the palette slides.
They run in a window, on the full screen, in a terminal, or in the X11
screen saver daemon's window.")
set(CPACK_RESOURCE_FILE_LICENSE "${CMAKE_CURRENT_SOURCE_DIR}/LICENSE")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
# The dependencies come from the shared libraries the programs link.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "xscreensaver")
include(CPack)
