# Notes which folder's library links which others, so that the layers test
# checks the link lists against tools/layers.txt as it checks the includes.

# spin_note_links(FOLDER TARGET LINKS...): FOLDER (under src/, "." for src/
# itself) is where TARGET's files are; LINKS are what it links.
function(spin_note_links folder target)
  set_property(GLOBAL APPEND PROPERTY SPIN_LAYER_TARGETS ${target})
  set_property(GLOBAL PROPERTY SPIN_LAYER_FOLDER_${target} ${folder})
  set_property(GLOBAL PROPERTY SPIN_LAYER_LINKS_${target} ${ARGN})
endfunction()

# Writes "folder: linked folders" for every noted target, the libraries
# that are not the project's own left out.
function(spin_write_layer_links file)
  get_property(targets GLOBAL PROPERTY SPIN_LAYER_TARGETS)
  set(text "")
  foreach(target ${targets})
    get_property(folder GLOBAL PROPERTY SPIN_LAYER_FOLDER_${target})
    get_property(links GLOBAL PROPERTY SPIN_LAYER_LINKS_${target})
    set(folders "")
    foreach(link ${links})
      get_property(linked GLOBAL PROPERTY SPIN_LAYER_FOLDER_${link})
      if(linked)
        list(APPEND folders ${linked})
      endif()
    endforeach()
    list(JOIN folders " " folders)
    string(APPEND text "${folder}: ${folders}\n")
  endforeach()
  file(WRITE ${file} "${text}")
endfunction()
