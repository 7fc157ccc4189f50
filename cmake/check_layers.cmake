# Checks the layers of a source tree: cmake -DLAYERS_FILE=... -DSOURCE_ROOT=... -P check_layers.cmake
#
# LAYERS_FILE lists the layers from the bottom up, one a line, as "name: link link ...";
# each layer is the folder SOURCE_ROOT/name. The check fails when
#  - a layer links a layer that is not below it (the links would not form layers),
#  - a folder of SOURCE_ROOT is not a layer, or a layer has no folder,
#  - a file of layer A includes "B/..." (or <B/...>) where B is neither A nor one of
#    A's links,
#  - a file outside layer B and outside the top layer includes "B/sub/...", a header of a
#    sub-library of B (the platform's back ends are for the program to choose).
# Every fault is printed, one a line, before the check fails.
cmake_minimum_required(VERSION 3.20)
if(NOT LAYERS_FILE OR NOT SOURCE_ROOT)
  message(FATAL_ERROR "usage: cmake -DLAYERS_FILE=FILE -DSOURCE_ROOT=DIR -P check_layers.cmake")
endif()

set(faults "")
macro(fault text)
  list(APPEND faults "${text}")
endmacro()

file(STRINGS "${LAYERS_FILE}" layer_lines)
set(layers "")
foreach(line IN LISTS layer_lines)
  if(NOT line MATCHES "^([A-Za-z0-9_]+):(.*)$")
    message(FATAL_ERROR "${LAYERS_FILE}: not a layer line: '${line}'")
  endif()
  set(name "${CMAKE_MATCH_1}")
  string(STRIP "${CMAKE_MATCH_2}" links)
  separate_arguments(links UNIX_COMMAND "${links}")
  foreach(link IN LISTS links)
    if(NOT link IN_LIST layers)
      fault("layer ${name} links ${link}, which is not a layer below it")
    endif()
  endforeach()
  list(APPEND layers "${name}")
  set(links_${name} "${links}")
endforeach()
list(GET layers -1 top)

file(GLOB entries RELATIVE "${SOURCE_ROOT}" "${SOURCE_ROOT}/*")
foreach(entry IN LISTS entries)
  if(NOT entry IN_LIST layers)
    fault("${entry} is not a layer: src/ holds only the layers' folders")
  endif()
endforeach()

foreach(layer IN LISTS layers)
  if(NOT IS_DIRECTORY "${SOURCE_ROOT}/${layer}")
    fault("layer ${layer} has no folder")
    continue()
  endif()
  file(GLOB_RECURSE files RELATIVE "${SOURCE_ROOT}"
       "${SOURCE_ROOT}/${layer}/*.h" "${SOURCE_ROOT}/${layer}/*.cpp")
  list(SORT files)
  foreach(file IN LISTS files)
    file(STRINGS "${SOURCE_ROOT}/${file}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<]")
    foreach(include IN LISTS includes)
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*([\"<])([^\">]*)[\">].*$" "\\1\\2" header "${include}")
      string(SUBSTRING "${header}" 0 1 quote)
      string(SUBSTRING "${header}" 1 -1 header)
      if(NOT header MATCHES "^([^/]+)/(.*)$")
        continue()  # a header beside the file, or a system header
      endif()
      set(folder "${CMAKE_MATCH_1}")
      if(quote STREQUAL "<" AND NOT folder IN_LIST layers)
        continue()  # a system header such as <sys/types.h>
      endif()
      set(sub "")
      if(CMAKE_MATCH_2 MATCHES "^([^/]+)/")
        if(IS_DIRECTORY "${SOURCE_ROOT}/${folder}/${CMAKE_MATCH_1}")
          set(sub "${CMAKE_MATCH_1}")
        endif()
      endif()
      if(NOT folder IN_LIST layers)
        fault("${file} includes \"${header}\": ${folder} is not a layer")
      elseif(NOT folder STREQUAL layer AND NOT folder IN_LIST links_${layer})
        set(allowed ${layer} ${links_${layer}})
        string(REPLACE ";" " " allowed "${allowed}")
        fault("${file} includes \"${header}\": ${layer} may include only ${allowed}")
      elseif(sub AND NOT folder STREQUAL layer AND NOT layer STREQUAL top)
        fault("${file} includes \"${header}\": a sub-library of ${folder} is for ${folder} and ${top} only")
      endif()
    endforeach()
  endforeach()
endforeach()

if(faults)
  foreach(text IN LISTS faults)
    message("layer fault: ${text}")
  endforeach()
  list(LENGTH faults count)
  message(FATAL_ERROR "${count} layer fault(s)")
endif()
list(LENGTH layers count)
message("layers hold: ${count} layers")
