# Layers that the compiler enforces.
#
# bc_include_view(<target> <folder>...) gives <target> an include root that holds only the
# listed folders of src/ (as symbolic links in the build tree), so `#include "app/Game.h"`
# compiles only in a target that lists `app`. List the target's own folder and every folder
# below it that it may include; an include that runs up a layer then fails to compile.
# The view is PRIVATE: a library's users list their own folders.
function(bc_include_view target)
  set(view ${CMAKE_BINARY_DIR}/include-views/${target})
  foreach(folder IN LISTS ARGN)
    if(NOT IS_DIRECTORY ${CMAKE_SOURCE_DIR}/src/${folder})
      message(FATAL_ERROR "bc_include_view(${target}): no folder src/${folder}")
    endif()
    get_filename_component(parent ${view}/${folder} DIRECTORY)
    file(MAKE_DIRECTORY ${parent})
    if(NOT EXISTS ${view}/${folder})
      file(CREATE_LINK ${CMAKE_SOURCE_DIR}/src/${folder} ${view}/${folder} SYMBOLIC)
    endif()
  endforeach()
  target_include_directories(${target} PRIVATE ${view})
endfunction()
