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
  # The desktop entries name the programs by their full installed paths, as
  # the daemon's own entries do: their texts are filled in at build time and
  # the paths at install time, when the prefix is known.
  foreach(pair "saver.6.in;${program}.6" "saver.xml.in;${program}.xml"
               "screensaver.desktop.in;screensavers/${program}.desktop.in"
               "application.desktop.in;applications/${program}.desktop.in")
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
  add_custom_command(
    OUTPUT ${generated}/${program}.6.gz
    COMMAND sh -c "gzip -9n -c ${program}.6 > ${program}.6.gz"
    DEPENDS ${generated}/${program}.6
    WORKING_DIRECTORY ${generated}
    VERBATIM)
  list(APPEND texts ${generated}/${program}.6.gz)

  install(TARGETS ${program} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  # The daemon runs its savers from its own folder: a link to the program.
  file(RELATIVE_PATH link_target "/${SPIN_DAEMON_DIR}" "/${CMAKE_INSTALL_BINDIR}/${program}")
  file(CREATE_LINK ${link_target} ${generated}/daemon/${program} SYMBOLIC)
  install(FILES ${generated}/daemon/${program} DESTINATION ${SPIN_DAEMON_DIR})
  install(FILES ${generated}/${program}.xml DESTINATION ${SPIN_DAEMON_CONFIG_DIR})
  foreach(kind screensavers applications)
    if(kind STREQUAL screensavers)
      set(folder ${CMAKE_INSTALL_DATADIR}/applications/screensavers)
    else()
      set(folder ${CMAKE_INSTALL_DATADIR}/applications)
    endif()
    # Made in a folder of each install's own: installs to other prefixes may
    # run at the same time.
    install(CODE "
      set(SAVER_BIN \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/${program}\")
      set(SAVER_DAEMON_BIN \"\${CMAKE_INSTALL_PREFIX}/${SPIN_DAEMON_DIR}/${program}\")
      string(MD5 where \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}\")
      string(RANDOM LENGTH 8 staging)
      set(staging \"${generated}/staging-\${where}-\${staging}\")
      configure_file(${generated}/${kind}/${program}.desktop.in \"\${staging}/${program}.desktop\")
      file(INSTALL \"\${staging}/${program}.desktop\"
           DESTINATION \"\${CMAKE_INSTALL_PREFIX}/${folder}\")
      file(REMOVE_RECURSE \"\${staging}\")")
  endforeach()
  install(FILES ${generated}/${program}.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
endforeach()
install(TARGETS spin_video LIBRARY DESTINATION ${SPIN_MODULE_DIR})
# A stripped install (the package's) also drops the compilers' notes, as
# Debian's own stripping does.
set(stripped_files ${SPIN_MODULE_DIR}/libspin_video.so)
foreach(program ${SPIN_PROGRAMS})
  list(APPEND stripped_files ${CMAKE_INSTALL_BINDIR}/${program})
endforeach()
install(CODE "
  if(CMAKE_INSTALL_DO_STRIP)
    foreach(file ${stripped_files})
      execute_process(COMMAND \"${CMAKE_OBJCOPY}\" --remove-section=.comment
                              \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/\${file}\"
                      COMMAND_ERROR_IS_FATAL ANY)
    endforeach()
  endif()")
include(packaging/package_files.cmake)
add_custom_target(spin_program_files ALL DEPENDS ${texts})

set(CPACK_PACKAGE_NAME spinrings)
set(CPACK_PACKAGE_VENDOR "spinrings developers")
set(CPACK_PACKAGE_CONTACT "${SPIN_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${SPIN_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "screen savers of spinning rings of points")
set(CPACK_PACKAGE_DESCRIPTION
    "spinsong, spinpace and spinkeys fill the screen with trails of rings of
single points that turn, breathe and change colour while the palette slides.
They run in a window, on the full screen, in a terminal, or in the X11
screen saver daemon's window.")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${SPIN_HOMEPAGE}")
set(CPACK_RESOURCE_FILE_LICENSE "${CMAKE_CURRENT_SOURCE_DIR}/LICENSE")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION x11)
# The programs and the module stripped; their debugging information is left
# out (cpack's -dbgsym package lists its files by their build paths).
set(CPACK_STRIP_FILES ON)
# The dependencies come from the shared libraries the programs link.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "xscreensaver")
include(CPack)
