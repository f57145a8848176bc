# The programs of the build, listed once: every CMake file and script takes
# them from here. A program NAME is src/programs/NAME.cpp, which defines
# NAME(Platform&) and the entry NAMEEntry (see src/programs/program_entry.h).
set(SPIN_PROGRAMS spinsong spinpace spinkeys)
set(SPIN_VERSION 1.0)

# The entries as src/programs/program_list.cpp takes them (a compile
# definition): "spinsongEntry,spinpaceEntry,...".
list(TRANSFORM SPIN_PROGRAMS APPEND Entry OUTPUT_VARIABLE entries)
string(REPLACE ";" "," SPIN_PROGRAM_ENTRIES "${entries}")

# Writes the list for the scripts into the build: programs.txt, one name a
# line.
function(spin_write_program_list)
  string(REPLACE ";" "\n" names "${SPIN_PROGRAMS}")
  file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/programs.txt CONTENT "${names}\n")
endfunction()

# NAME_program, the program's own library: its file, on the shared show.
function(spin_program_library program)
  add_library(${program}_program STATIC ${PROJECT_SOURCE_DIR}/src/programs/${program}.cpp)
  target_compile_definitions(${program}_program PRIVATE SPIN_VERSION="${SPIN_VERSION}")
  target_link_libraries(${program}_program PUBLIC spin_saver_features)
endfunction()

# spin_programs: every program and the list of them.
function(spin_program_list_library)
  add_library(spin_programs STATIC ${PROJECT_SOURCE_DIR}/src/programs/program_list.cpp)
  list(TRANSFORM SPIN_PROGRAMS APPEND _program OUTPUT_VARIABLE libraries)
  target_compile_definitions(spin_programs PRIVATE SPIN_PROGRAM_ENTRIES=${SPIN_PROGRAM_ENTRIES})
  target_link_libraries(spin_programs PUBLIC ${libraries})
endfunction()
