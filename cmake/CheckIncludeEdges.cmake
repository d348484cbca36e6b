# Fails when a file under src/ or tools/ includes a header from a folder its
# own folder may not include from. The allowed edges are one data file.
#
#   cmake -DROOT=<tree> [-DEDGES=<edges file>] -P CheckIncludeEdges.cmake
#
# A folder is src/platform/<name> ("platform/<name>"), a working area
# src/qw5/<name> ("qw5/<name>"), any other src/<name>, or tools/ as a whole.
# An include "a/b/c.h" comes from folder a (a/b for platform/b and qw5/b);
# one without a folder is the including file's own.

cmake_minimum_required(VERSION 3.25)

if(NOT DEFINED ROOT)
  message(FATAL_ERROR "CheckIncludeEdges: ROOT is not set")
endif()
if(NOT DEFINED EDGES)
  set(EDGES "${ROOT}/src/IncludeEdges.txt")
endif()

file(STRINGS "${EDGES}" edge_lines)
set(folders "")
foreach(line IN LISTS edge_lines)
  string(REGEX REPLACE "#.*" "" line "${line}")
  string(STRIP "${line}" line)
  if(line STREQUAL "")
    continue()
  endif()
  if(NOT line MATCHES "^([^: \t]+)[ \t]*:(.*)$")
    message(FATAL_ERROR "${EDGES}: not a line of edges: ${line}")
  endif()
  set(from "${CMAKE_MATCH_1}")
  string(STRIP "${CMAKE_MATCH_2}" to)
  string(REGEX REPLACE "[ \t]+" ";" to "${to}")
  string(MAKE_C_IDENTIFIER "${from}" key)
  set(allowed_${key} ${to})
  list(APPEND folders "${from}")
endforeach()

file(GLOB_RECURSE sources RELATIVE "${ROOT}"
     "${ROOT}/src/*.h" "${ROOT}/src/*.cpp" "${ROOT}/tools/*.h" "${ROOT}/tools/*.cpp")
list(SORT sources)

# The folder a path below src/ (or the tree, for tools/) is in; empty for a
# path without one.
function(folder_of path out)
  if(path MATCHES "^(platform|qw5)/([^/]+)/")
    set(${out} "${CMAKE_MATCH_1}/${CMAKE_MATCH_2}" PARENT_SCOPE)
  elseif(path MATCHES "^([^/]+)/")
    set(${out} "${CMAKE_MATCH_1}" PARENT_SCOPE)
  else()
    set(${out} "" PARENT_SCOPE)
  endif()
endfunction()

set(faults 0)
foreach(rel IN LISTS sources)
  string(REGEX REPLACE "^src/" "" inside "${rel}")
  folder_of("${inside}" own)
  if(own STREQUAL "")
    continue()
  endif()
  if(NOT own IN_LIST folders)
    message("${rel}: folder ${own} has no line in ${EDGES}")
    math(EXPR faults "${faults} + 1")
    continue()
  endif()
  string(MAKE_C_IDENTIFIER "${own}" key)
  file(STRINGS "${ROOT}/${rel}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
  foreach(line IN LISTS includes)
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\".*$" "\\1" header "${line}")
    folder_of("${header}" target)
    if(target STREQUAL "" OR target STREQUAL own)
      continue()
    endif()
    if(NOT target IN_LIST folders)
      message("${rel}: includes \"${header}\" from ${target}, which is no folder in ${EDGES}")
      math(EXPR faults "${faults} + 1")
    elseif(NOT target IN_LIST allowed_${key})
      message("${rel}: ${own} -> ${target} (\"${header}\") is not an allowed edge")
      math(EXPR faults "${faults} + 1")
    endif()
  endforeach()
endforeach()

if(faults GREATER 0)
  message(FATAL_ERROR "${faults} include(s) against ${EDGES}")
endif()
