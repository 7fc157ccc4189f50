# Checks that a tree's C++ files are as clang-format leaves them:
#   cmake -DCLANG_FORMAT=... -DSOURCE_ROOT=... [-DGIT=...] -P check_format.cmake
#
# The files are the *.cpp and *.h that git tracks when SOURCE_ROOT is the top of
# a git work tree, else every *.cpp and *.h below it outside build folders and
# node_modules. Each file is judged by the .clang-format nearest to it. The check
# fails with the formatter's findings and the names of the files it would change.
cmake_minimum_required(VERSION 3.20)
if(NOT SOURCE_ROOT)
  message(FATAL_ERROR "usage: cmake -DCLANG_FORMAT=PROGRAM -DSOURCE_ROOT=DIR [-DGIT=PROGRAM] -P check_format.cmake")
endif()
if(NOT CLANG_FORMAT)
  message(FATAL_ERROR "clang-format not found: install Debian's clang-format (make deps-test) and configure again")
endif()
get_filename_component(SOURCE_ROOT "${SOURCE_ROOT}" ABSOLUTE)

set(files "")
set(listed FALSE)
if(GIT)
  execute_process(COMMAND ${GIT} rev-parse --show-prefix
                  WORKING_DIRECTORY ${SOURCE_ROOT}
                  RESULT_VARIABLE rc OUTPUT_VARIABLE prefix ERROR_QUIET
                  OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(rc EQUAL 0 AND prefix STREQUAL "")
    execute_process(COMMAND ${GIT} ls-files -- "*.cpp" "*.h"
                    WORKING_DIRECTORY ${SOURCE_ROOT}
                    RESULT_VARIABLE rc OUTPUT_VARIABLE tracked
                    OUTPUT_STRIP_TRAILING_WHITESPACE)
    if(NOT rc EQUAL 0)
      message(FATAL_ERROR "git ls-files failed in ${SOURCE_ROOT}")
    endif()
    string(REPLACE "\n" ";" tracked "${tracked}")
    foreach(file IN LISTS tracked)
      # A file deleted but not yet committed is no longer there to check.
      if(EXISTS ${SOURCE_ROOT}/${file})
        list(APPEND files ${file})
      endif()
    endforeach()
    set(listed TRUE)
  endif()
endif()
if(NOT listed)
  file(GLOB_RECURSE found RELATIVE ${SOURCE_ROOT} ${SOURCE_ROOT}/*.cpp ${SOURCE_ROOT}/*.h)
  foreach(file IN LISTS found)
    if(NOT file MATCHES "^build[^/]*/|(^|/)node_modules/")
      list(APPEND files ${file})
    endif()
  endforeach()
endif()
list(LENGTH files count)
if(count EQUAL 0)
  message(FATAL_ERROR "no C++ files found in ${SOURCE_ROOT}")
endif()

# One run of the formatter for all the files.
execute_process(COMMAND ${CLANG_FORMAT} --style=file --dry-run -Werror ${files}
                WORKING_DIRECTORY ${SOURCE_ROOT}
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(rc EQUAL 0)
  message(STATUS "${count} files formatted as .clang-format says")
  return()
endif()
string(REGEX MATCHALL "[^\n]+:[0-9]+:[0-9]+: error: code should be clang-formatted" findings "${err}")
set(unformatted "")
foreach(finding IN LISTS findings)
  string(REGEX REPLACE ":[0-9]+:[0-9]+: error: .*" "" file "${finding}")
  list(APPEND unformatted ${file})
endforeach()
list(REMOVE_DUPLICATES unformatted)
execute_process(COMMAND ${CLANG_FORMAT} --version OUTPUT_VARIABLE version
                OUTPUT_STRIP_TRAILING_WHITESPACE)
message("${out}${err}")
if(unformatted STREQUAL "")
  message(FATAL_ERROR "${CLANG_FORMAT} failed (${version})")
endif()
list(LENGTH unformatted bad)
foreach(file IN LISTS unformatted)
  message("not formatted: ${file}")
endforeach()
message(FATAL_ERROR "${bad} of ${count} files not formatted as .clang-format says (${version}): "
                    "run make format")
