# The files a distribution expects beside the programs: the licences in the
# machine-readable form, the changelog in Debian's form, the icons and the
# description software centres list. Included from install.cmake.
set(SPIN_MAINTAINER "spinrings developers <spinrings@users.noreply.github.com>")
set(SPIN_HOMEPAGE "https://github.com/spinrings/spinrings")
set(SPIN_METAINFO_ID io.github.spinrings.spinrings)
find_package(Python3 REQUIRED COMPONENTS Interpreter)
set(source ${CMAKE_CURRENT_SOURCE_DIR})

# Both made from CHANGELOG.md, whose newest release must be this version.
add_custom_command(
  OUTPUT ${generated}/changelog.gz
  COMMAND Python3::Interpreter ${source}/packaging/changelog.py debian ${source}/CHANGELOG.md
          ${PROJECT_VERSION} "${SPIN_MAINTAINER}" ${generated}/changelog
  COMMAND gzip -9nf ${generated}/changelog
  DEPENDS ${source}/CHANGELOG.md ${source}/packaging/changelog.py
  VERBATIM)
add_custom_command(
  OUTPUT ${generated}/${SPIN_METAINFO_ID}.metainfo.xml
  COMMAND Python3::Interpreter ${source}/packaging/changelog.py appstream ${source}/CHANGELOG.md
          ${PROJECT_VERSION} ${source}/packaging/metainfo.xml.in
          ${generated}/${SPIN_METAINFO_ID}.metainfo.xml
  DEPENDS ${source}/CHANGELOG.md ${source}/packaging/changelog.py
          ${source}/packaging/metainfo.xml.in
  VERBATIM)
add_custom_command(
  OUTPUT ${generated}/copyright
  COMMAND Python3::Interpreter ${source}/packaging/copyright.py ${source}/LICENSE
          ${source}/src/machine/display/font/LICENSE-Terminus.txt ${generated}/copyright
  DEPENDS ${source}/LICENSE ${source}/src/machine/display/font/LICENSE-Terminus.txt
          ${source}/packaging/copyright.py
  VERBATIM)
list(APPEND texts ${generated}/changelog.gz ${generated}/copyright
     ${generated}/${SPIN_METAINFO_ID}.metainfo.xml)

install(FILES ${generated}/changelog.gz ${generated}/copyright README.md
        DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(FILES ${generated}/${SPIN_METAINFO_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
# Drawn from the rings by tools/make_pictures.sh.
install(FILES packaging/icons/spinrings.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
foreach(size 48 128 256)
  install(FILES packaging/icons/spinrings-${size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
          RENAME spinrings.png)
endforeach()
