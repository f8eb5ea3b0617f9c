# The layers of the program: one static library per folder of src/, each linking only the
# layers below it, and a build step that refuses an include of a layer it does not link.
#
#   zyk_layer(<library> SOURCES <files of the folder, .h and .cpp> [LINKS <lower layers>])
#
# A layer may include its own folder and the folders of the layers it links, directly or
# through them; "#include "compiler/x.h"" in a command or in the inspector stops the build
# with the file and the include named.

set(ZYK_LAYER_CHECK_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/check_layer_includes.cmake)

# The build step that checks the includes of `sources` against the folders in `folders`;
# `target` is built only after it has passed.
function(zyk_check_includes target folders)
  set(sources ${ARGN})
  set(dir ${CMAKE_BINARY_DIR}/layer-includes)
  set(list_file ${dir}/${target}.sources)
  set(stamp ${dir}/${target}.checked)
  string(REPLACE ";" "\n" listed "${sources}")
  file(WRITE ${list_file}.new "${listed}\n")
  file(COPY_FILE ${list_file}.new ${list_file} ONLY_IF_DIFFERENT)
  string(REPLACE ";" "," folders_listed "${folders}")
  add_custom_command(
    OUTPUT ${stamp}
    COMMAND ${CMAKE_COMMAND} -DLAYER=${target} -DFOLDERS=${folders_listed}
            -DSOURCES_FILE=${list_file} -DSTAMP=${stamp} -P ${ZYK_LAYER_CHECK_SCRIPT}
    DEPENDS ${sources} ${list_file} ${ZYK_LAYER_CHECK_SCRIPT}
    COMMENT "Checking the includes of ${target}"
    VERBATIM)
  add_custom_target(${target}_includes DEPENDS ${stamp})
  add_dependencies(${target} ${target}_includes)
endfunction()

# The folders a target may include: those of the layers it links, and theirs.
function(zyk_folders_of_links out)
  set(folders "")
  foreach(link ${ARGN})
    get_target_property(below ${link} ZYK_FOLDERS)
    list(APPEND folders ${below})
  endforeach()
  list(REMOVE_DUPLICATES folders)
  set(${out} ${folders} PARENT_SCOPE)
endfunction()

function(zyk_layer name)
  cmake_parse_arguments(PARSE_ARGV 1 ARG "" "" "SOURCES;LINKS")
  list(TRANSFORM ARG_SOURCES PREPEND ${CMAKE_CURRENT_SOURCE_DIR}/)
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${ARG_LINKS})
  get_filename_component(folder ${CMAKE_CURRENT_SOURCE_DIR} NAME)
  zyk_folders_of_links(folders ${ARG_LINKS})
  list(APPEND folders ${folder})
  set_target_properties(${name} PROPERTIES ZYK_FOLDERS "${folders}")
  zyk_check_includes(${name} "${folders}" ${ARG_SOURCES})
endfunction()
