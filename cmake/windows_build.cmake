# The Windows build, cross-compiled with cmake/mingw-w64-x86_64.cmake: the
# same services, machine and programs; the Win32 host in place of the SDL
# window and the terminal; PNG shots through the Windows Imaging Component,
# WAV files by a writer of its own, no video recording.
# Statically linked, so each program is one file with nothing to ship.

add_compile_definitions(_POSIX_THREAD_SAFE_FUNCTIONS UNICODE _UNICODE WIN32_LEAN_AND_MEAN NOMINMAX)
add_link_options(-static -static-libgcc -static-libstdc++)
# -O3 trips a false -Wrestrict in this GCC's std::string (GCC bug 105651);
# -O2 is what the native build uses too. No symbols: the files ship.
set(CMAKE_CXX_FLAGS_RELEASE "-O2 -DNDEBUG")
set(CMAKE_EXE_LINKER_FLAGS_RELEASE "-s")

# Each program's icon and version information, compiled by mingw's windres;
# the icon is made from the PNG icons with ImageMagick.
enable_language(RC)
include(packaging/program_texts.cmake)
find_program(SPIN_CONVERT convert REQUIRED)
set(SPIN_ICON ${CMAKE_BINARY_DIR}/spinrings.ico)
set(icons ${CMAKE_CURRENT_SOURCE_DIR}/packaging/icons)
add_custom_command(
  OUTPUT ${SPIN_ICON}
  COMMAND ${SPIN_CONVERT} ${icons}/spinrings-256.png ${icons}/spinrings-128.png
          ${icons}/spinrings-48.png ( ${icons}/spinrings-48.png -resize 32x32 )
          ( ${icons}/spinrings-48.png -resize 16x16 ) ${SPIN_ICON}
  DEPENDS ${icons}/spinrings-256.png ${icons}/spinrings-128.png ${icons}/spinrings-48.png
  VERBATIM)
# The manifest that makes the programs per-monitor DPI aware.
set(SPIN_MANIFEST ${CMAKE_CURRENT_SOURCE_DIR}/packaging/windows/dpi_aware.manifest)
set(SPIN_MANIFEST_RC ${CMAKE_BINARY_DIR}/dpi_aware.rc)
configure_file(packaging/windows/dpi_aware.rc.in ${SPIN_MANIFEST_RC} @ONLY)
set_source_files_properties(${SPIN_MANIFEST_RC} PROPERTIES OBJECT_DEPENDS ${SPIN_MANIFEST})

# A host folder's library, as spin_library makes it, without the files named
# in EXCLUDE and with those in EXTRA (paths under src/).
function(spin_windows_library dir)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "EXCLUDE;EXTRA;LINK")
  file(GLOB files CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/src/${dir}/*.cpp)
  foreach(name ${arg_EXCLUDE})
    list(REMOVE_ITEM files ${CMAKE_CURRENT_SOURCE_DIR}/src/${dir}/${name})
  endforeach()
  foreach(name ${arg_EXTRA})
    list(APPEND files ${CMAKE_CURRENT_SOURCE_DIR}/src/${name})
  endforeach()
  spin_folder_library(${dir} "${files}" ${arg_LINK})
endfunction()

# The hosts and the programs; the folders below them are the native build's.
function(spin_windows_hosts_and_programs)
  spin_windows_library(hosts/host LINK spin_services)
  # PNG shots through the imaging component and WAV files of its own in place
  # of libpng and libsndfile; no video (that needs FFmpeg's libraries).
  spin_windows_library(hosts/capture EXCLUDE png_image.cpp sound_file.cpp
                       EXTRA hosts/capture/windows/png_image.cpp hosts/capture/windows/sound_file.cpp
                       LINK spin_machine spin_hosts_host windowscodecs ole32 Threads::Threads)
  # The live hosts' shared parts, with the wave output in place of SDL audio.
  spin_windows_library(hosts/live EXCLUDE sdl_audio_output.cpp
                       EXTRA hosts/live/windows/wave_output.cpp
                       LINK spin_hosts_capture spin_hosts_host winmm)
  spin_windows_library(hosts/timeline LINK spin_hosts_capture)
  spin_windows_library(hosts/headless LINK spin_hosts_timeline spin_hosts_host)
  spin_windows_library(hosts/screen LINK spin_machine)
  spin_windows_library(hosts/win32 LINK spin_hosts_live spin_hosts_screen winmm gdi32 user32
                       advapi32)
  spin_windows_library(hosts LINK spin_hosts_headless spin_hosts_win32)

  foreach(program ${SPIN_PROGRAMS})
    spin_program_library(${program})
    # The .exe is a console program: it opens a window as on Linux, and its
    # messages and text screens reach the console. The .scr is the same
    # program without a console, as Windows starts screen savers.
    set(SAVER_NAME ${program})
    set(SAVER_LABEL "${${program}_label}")
    set(SAVER_COMMENT "${${program}_comment}")
    set(SAVER_ICON ${SPIN_ICON})
    set(resources ${CMAKE_BINARY_DIR}/${program}.rc)
    configure_file(packaging/windows/version.rc.in ${resources} @ONLY)
    set_source_files_properties(${resources} PROPERTIES OBJECT_DEPENDS ${SPIN_ICON})
    add_executable(${program} src/main.cpp ${resources} ${SPIN_MANIFEST_RC})
    add_executable(${program}_scr WIN32 src/main.cpp ${resources} ${SPIN_MANIFEST_RC})
    set_target_properties(${program}_scr PROPERTIES OUTPUT_NAME ${program} SUFFIX .scr)
    foreach(target ${program} ${program}_scr)
      target_compile_definitions(${target} PRIVATE SPIN_PROGRAM=${program})
      target_link_libraries(${target} PRIVATE ${program}_program spin_hosts)
    endforeach()
  endforeach()
  # What the tests under wine drive the savers with (not shipped).
  add_executable(saver_probe tests/windows/saver_probe.cpp)
endfunction()
