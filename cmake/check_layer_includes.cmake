# Run by the build (cmake -P) for one layer: every quoted include of its sources names a
# folder the layer may include, or the build stops here. See ZykLayers.cmake.
#
#   -DLAYER=<library> -DFOLDERS=<folder,folder,...> -DSOURCES_FILE=<list> -DSTAMP=<file>
cmake_minimum_required(VERSION 3.20)
string(REPLACE "," ";" allowed "${FOLDERS}")
file(STRINGS ${SOURCES_FILE} sources)
set(faults "")
foreach(source ${sources})
  file(STRINGS ${source} includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
  foreach(line ${includes})
    if(line MATCHES "\"([^\"]*)/[^\"]*\"" AND NOT CMAKE_MATCH_1 IN_LIST allowed)
      string(STRIP "${line}" line)
      string(APPEND faults "\n  ${source}: ${line}")
    endif()
  endforeach()
endforeach()
if(faults)
  message(FATAL_ERROR "${LAYER} may include only ${FOLDERS}; these includes go elsewhere:"
                      "${faults}")
endif()
file(TOUCH ${STAMP})
