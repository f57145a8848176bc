# The Wayland host, built when libwayland-client, xkbcommon, the protocol
# descriptions and wayland-scanner are there; without them the programs
# build without it. Sets SPIN_WAYLAND to ON or OFF.
option(SPIN_WITH_WAYLAND "Build the Wayland host where its libraries are found" ON)
if(NOT SPIN_WITH_WAYLAND)
  set(SPIN_WAYLAND OFF)
  return()
endif()
pkg_check_modules(WAYLAND IMPORTED_TARGET wayland-client xkbcommon)
pkg_get_variable(WAYLAND_PROTOCOLS_DIR wayland-protocols pkgdatadir)
pkg_get_variable(WAYLAND_SCANNER_PATH wayland-scanner wayland_scanner)
if(NOT WAYLAND_SCANNER_PATH)
  find_program(WAYLAND_SCANNER_PATH wayland-scanner)
endif()
# Fractional scales came with wayland-protocols 1.31.
if(NOT WAYLAND_FOUND OR NOT WAYLAND_PROTOCOLS_DIR OR NOT WAYLAND_SCANNER_PATH
   OR NOT EXISTS ${WAYLAND_PROTOCOLS_DIR}/staging/fractional-scale/fractional-scale-v1.xml)
  message(STATUS "Wayland host: not built (needs libwayland-dev, libxkbcommon-dev, "
                 "wayland-protocols 1.31 or later)")
  set(SPIN_WAYLAND OFF)
  return()
endif()
set(SPIN_WAYLAND ON)
enable_language(C)

# Each protocol's client header and glue, generated at build time.
set(spin_wayland_generated ${CMAKE_BINARY_DIR}/wayland-protocols)
file(MAKE_DIRECTORY ${spin_wayland_generated})
set(spin_wayland_protocol_sources)
foreach(xml
    ${WAYLAND_PROTOCOLS_DIR}/stable/xdg-shell/xdg-shell.xml
    ${WAYLAND_PROTOCOLS_DIR}/unstable/xdg-decoration/xdg-decoration-unstable-v1.xml
    ${WAYLAND_PROTOCOLS_DIR}/unstable/xdg-output/xdg-output-unstable-v1.xml
    ${WAYLAND_PROTOCOLS_DIR}/staging/ext-idle-notify/ext-idle-notify-v1.xml
    ${WAYLAND_PROTOCOLS_DIR}/stable/viewporter/viewporter.xml
    ${WAYLAND_PROTOCOLS_DIR}/staging/fractional-scale/fractional-scale-v1.xml
    ${CMAKE_CURRENT_SOURCE_DIR}/src/hosts/wayland/protocols/wlr-layer-shell-unstable-v1.xml
    ${CMAKE_CURRENT_SOURCE_DIR}/src/hosts/wayland/protocols/kde-idle.xml)
  get_filename_component(base ${xml} NAME_WE)
  add_custom_command(
    OUTPUT ${spin_wayland_generated}/${base}-client-protocol.h
           ${spin_wayland_generated}/${base}-protocol.c
    COMMAND ${WAYLAND_SCANNER_PATH} client-header ${xml}
            ${spin_wayland_generated}/${base}-client-protocol.h
    COMMAND ${WAYLAND_SCANNER_PATH} private-code ${xml} ${spin_wayland_generated}/${base}-protocol.c
    DEPENDS ${xml} VERBATIM)
  list(APPEND spin_wayland_protocol_sources ${spin_wayland_generated}/${base}-client-protocol.h
       ${spin_wayland_generated}/${base}-protocol.c)
endforeach()
add_library(spin_wayland_protocols STATIC ${spin_wayland_protocol_sources})
target_include_directories(spin_wayland_protocols SYSTEM PUBLIC ${spin_wayland_generated})
target_link_libraries(spin_wayland_protocols PUBLIC PkgConfig::WAYLAND)
set_target_properties(spin_wayland_protocols PROPERTIES C_STANDARD 11)
