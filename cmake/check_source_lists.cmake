# Run by ctest (cmake -P): every .cpp and .h under src/ and tests/ is named in the list that
# builds it, the CMakeLists.txt of its src/ folder or tests/CMakeLists.txt, so that no file
# lies there unbuilt.
#
#   -DSOURCE_DIR=<repository>
cmake_minimum_required(VERSION 3.20)
set(unlisted "")
file(GLOB src_files RELATIVE ${SOURCE_DIR}/src ${SOURCE_DIR}/src/*/*.cpp ${SOURCE_DIR}/src/*/*.h)
file(READ ${SOURCE_DIR}/CMakeLists.txt programs)
foreach(file ${src_files})
  get_filename_component(folder ${file} DIRECTORY)
  get_filename_component(name ${file} NAME)
  set(list_file ${SOURCE_DIR}/src/${folder}/CMakeLists.txt)
  set(listed "")
  if(EXISTS ${list_file})
    file(READ ${list_file} listed)
  endif()
  # The programs' main files are named in the top CMakeLists.txt.
  if(NOT "${listed}" MATCHES "[ \n]${name}[ \n)]" AND NOT "${programs}" MATCHES "src/${file}")
    string(APPEND unlisted "\n  src/${file} (add it to src/${folder}/CMakeLists.txt)")
  endif()
endforeach()
file(GLOB test_files RELATIVE ${SOURCE_DIR}/tests ${SOURCE_DIR}/tests/*/*.cpp
     ${SOURCE_DIR}/tests/*/*.h)
file(READ ${SOURCE_DIR}/tests/CMakeLists.txt tests_listed)
foreach(file ${test_files})
  if(NOT "${tests_listed}" MATCHES "[ \n]${file}[ \n)]")
    string(APPEND unlisted "\n  tests/${file} (add it to tests/CMakeLists.txt)")
  endif()
endforeach()
if(unlisted)
  message(FATAL_ERROR "Files that no list names, so nothing builds them:${unlisted}")
endif()
