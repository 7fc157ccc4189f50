# Checks the layers of a source tree: cmake -DLAYERS_FILE=... -DSOURCE_ROOT=... -P check_layers.cmake
#
# LAYERS_FILE lists the libraries from the bottom up, one a line, as "name: link link ...":
#  - "name" is a layer, the folder SOURCE_ROOT/name;
#  - "layer/sub" is a sub-library of a layer, the folder SOURCE_ROOT/layer/sub (the
#    platform's back ends); its files belong to it, not to the layer;
#  - "../name" is a folder beside SOURCE_ROOT (tools, bench), which no library links;
#  - "layer/sub: inside HEADER ... FOLDER ..." makes the folder SOURCE_ROOT/layer/sub the
#    layer's inside: its files are the layer's, and a file outside the layer's folder may
#    include of it only the HEADERs listed (its entry points, "layer/sub/x.h"), unless
#    it is one of the FOLDERs listed (libraries or folders beside, such as ../bench).
# A library may include its own folder and the folders of its links. The check fails when
#  - a library links one that is not listed before it (the links would not form layers),
#  - a folder of SOURCE_ROOT is not a layer, a subfolder of a layer with code is not a
#    sub-library or inside, or a listed library or inside has no folder,
#  - a file of library A includes "B/..." (or <B/...>) where B is neither A nor one of
#    A's links; "B/sub/..." counts as the sub-library B/sub where there is one, and the
#    top layer may include every sub-library (the program chooses the back ends),
#  - a file outside a layer includes a header of the layer's inside that is not one of
#    its entry points, and the file's folder is not one the inside lists.
# Every fault is printed, one a line, before the check fails.
cmake_minimum_required(VERSION 3.20)
if(NOT LAYERS_FILE OR NOT SOURCE_ROOT)
  message(FATAL_ERROR "usage: cmake -DLAYERS_FILE=FILE -DSOURCE_ROOT=DIR -P check_layers.cmake")
endif()

get_filename_component(SOURCE_ROOT "${SOURCE_ROOT}" ABSOLUTE)
get_filename_component(LAYERS_FILE "${LAYERS_FILE}" ABSOLUTE)
set(faults "")
set(checked 0)
macro(fault text)
  list(APPEND faults "${text}")
endmacro()

file(STRINGS "${LAYERS_FILE}" layer_lines)
set(units "")   # every library, in the file's order
set(layers "")  # the layers alone
set(subs "")    # the sub-libraries alone
set(insides "") # the layers' insides
foreach(line IN LISTS layer_lines)
  if(NOT line MATCHES "^((\\.\\./)?[A-Za-z0-9_]+(/[A-Za-z0-9_]+)?):(.*)$")
    message(FATAL_ERROR "${LAYERS_FILE}: not a layer line: '${line}'")
  endif()
  set(name "${CMAKE_MATCH_1}")
  string(STRIP "${CMAKE_MATCH_4}" links)
  separate_arguments(links UNIX_COMMAND "${links}")
  if(links MATCHES "^inside(;|$)")
    list(POP_FRONT links)
    if(NOT name MATCHES "^([^./][^/]*)/" OR NOT CMAKE_MATCH_1 IN_LIST layers)
      fault("${name} is an inside of ${CMAKE_MATCH_1}, which is not a layer before it")
    endif()
    list(APPEND insides "${name}")
    set(entries_${name} "")
    set(friends_${name} "")
    foreach(item IN LISTS links)
      if(item MATCHES "\\.h$")
        list(APPEND entries_${name} "${item}")
      else()
        list(APPEND friends_${name} "${item}")
      endif()
    endforeach()
    continue()
  endif()
  foreach(link IN LISTS links)
    if(NOT link IN_LIST units OR link MATCHES "^\\.\\./")
      fault("layer ${name} links ${link}, which is not a layer below it")
    endif()
  endforeach()
  if(name MATCHES "^\\.\\./")
  elseif(name MATCHES "^([^/]+)/")
    if(NOT CMAKE_MATCH_1 IN_LIST layers)
      fault("${name} is a sub-library of ${CMAKE_MATCH_1}, which is not a layer before it")
    endif()
    list(APPEND subs "${name}")
  else()
    list(APPEND layers "${name}")
  endif()
  list(APPEND units "${name}")
  set(links_${name} "${links}")
endforeach()
list(GET layers -1 top)

file(GLOB entries RELATIVE "${SOURCE_ROOT}" "${SOURCE_ROOT}/*")
foreach(entry IN LISTS entries)
  if(NOT entry IN_LIST layers)
    fault("${entry} is not a layer: src/ holds only the layers' folders")
  endif()
endforeach()

foreach(inside IN LISTS insides)
  if(NOT IS_DIRECTORY "${SOURCE_ROOT}/${inside}")
    fault("inside ${inside} has no folder")
  endif()
endforeach()

foreach(unit IN LISTS units)
  if(NOT IS_DIRECTORY "${SOURCE_ROOT}/${unit}")
    fault("layer ${unit} has no folder")
    continue()
  endif()
  file(GLOB_RECURSE files RELATIVE "${SOURCE_ROOT}"
       "${SOURCE_ROOT}/${unit}/*.h" "${SOURCE_ROOT}/${unit}/*.cpp")
  list(SORT files)
  foreach(file IN LISTS files)
    # A file in a sub-library's folder is that library's, not the layer's; a
    # file of the layer's inside is the layer's.
    set(sub "")
    if(unit IN_LIST layers AND file MATCHES "^[^/]+/([^/]+)/")
      set(sub "${unit}/${CMAKE_MATCH_1}")
    endif()
    if(sub AND NOT sub IN_LIST insides)
      if(NOT sub IN_LIST subs)
        fault("${sub} holds code but is not a sub-library of ${unit}")
      endif()
      continue()
    endif()
    math(EXPR checked "${checked} + 1")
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
      set(target "${folder}")
      set(inside "")
      if(CMAKE_MATCH_2 MATCHES "^([^/]+)/")
        if("${folder}/${CMAKE_MATCH_1}" IN_LIST subs)
          set(target "${folder}/${CMAKE_MATCH_1}")
        elseif("${folder}/${CMAKE_MATCH_1}" IN_LIST insides)
          set(inside "${folder}/${CMAKE_MATCH_1}")
        endif()
      endif()
      if(inside AND NOT unit STREQUAL folder AND NOT header IN_LIST entries_${inside}
         AND NOT unit IN_LIST friends_${inside})
        set(entries ${entries_${inside}})
        if(NOT entries)
          set(entries "none")
        endif()
        string(REPLACE ";" " " entries "${entries}")
        fault("${file} includes \"${header}\": ${inside} is the inside of ${folder}, whose entry points are ${entries}")
      endif()
      if(NOT folder IN_LIST layers)
        fault("${file} includes \"${header}\": ${folder} is not a layer")
      elseif(target STREQUAL unit OR target IN_LIST links_${unit})
      elseif(unit STREQUAL top AND target IN_LIST subs)
      else()
        set(allowed ${unit} ${links_${unit}})
        string(REPLACE ";" " " allowed "${allowed}")
        fault("${file} includes \"${header}\": ${unit} may include only ${allowed}")
      endif()
    endforeach()
  endforeach()
endforeach()

if(faults)
  list(REMOVE_DUPLICATES faults)
  foreach(text IN LISTS faults)
    message("layer fault: ${text}")
  endforeach()
  list(LENGTH faults count)
  message(FATAL_ERROR "${count} layer fault(s)")
endif()
list(LENGTH layers count)
list(LENGTH units all)
message("layers hold: ${count} layers, ${all} libraries and folders, ${checked} files")
