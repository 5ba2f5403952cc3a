# Checks the layers of the sources under SOURCE_DIR (src/): each file
# includes only its own layer and those below it,
#
#   numeric < core < platform, widgets < windows < program (Vantrel.cpp,
#   the one file of src/ itself)
#
# platform and widgets being beside each other, the engine (numeric and core)
# includes no Qt header, and no headers include each other in a circle.
#
#   cmake -DSOURCE_DIR=src -P cmake/CheckIncludeLayers.cmake
cmake_minimum_required(VERSION 3.25)

if(NOT SOURCE_DIR)
  message(FATAL_ERROR "SOURCE_DIR is not set")
endif()

get_filename_component(SOURCE_DIR "${SOURCE_DIR}" ABSOLUTE)

set(below_numeric "")
set(below_core numeric)
set(below_platform numeric core)
set(below_widgets numeric core)
set(below_windows numeric core platform widgets)
set(below_program numeric core platform widgets windows)

# The layer of a path relative to SOURCE_DIR, as a file or as an include
# (windows/Version.h is generated into the build folder).
function(layer_of path out)
  if(path MATCHES "^(numeric|core|platform|widgets|windows)/")
    set(${out} ${CMAKE_MATCH_1} PARENT_SCOPE)
  else()
    set(${out} program PARENT_SCOPE)
  endif()
endfunction()

file(GLOB_RECURSE files RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/*.h ${SOURCE_DIR}/*.cpp)
set(faults "")
set(headers "")
foreach(file IN LISTS files)
  layer_of(${file} layer)
  get_filename_component(folder ${file} DIRECTORY)
  file(STRINGS ${SOURCE_DIR}/${file} lines REGEX "^#include [\"<]")
  set(edges "")
  foreach(line IN LISTS lines)
    if(line MATCHES "^#include <(Q[A-Za-z]*)>" AND (layer STREQUAL "numeric" OR layer STREQUAL "core"))
      list(APPEND faults "${file}: the engine includes Qt's <${CMAKE_MATCH_1}>")
    endif()
    if(NOT line MATCHES "^#include \"([^\"]+)\"")
      continue()
    endif()
    set(included ${CMAKE_MATCH_1})
    # Every include names its folder from src/: a plain name inside a
    # layer's folder is looked for beside the file first.
    if(NOT folder STREQUAL "" AND NOT included MATCHES "/")
      list(APPEND faults "${file}: \"${included}\" without its folder")
      if(EXISTS ${SOURCE_DIR}/${folder}/${included})
        set(included ${folder}/${included})
      endif()
    endif()
    layer_of(${included} target)
    if(NOT target STREQUAL layer AND NOT target IN_LIST below_${layer})
      list(APPEND faults "${file} (${layer}) includes \"${included}\" (${target}), a layer above or beside it")
    endif()
    if(EXISTS ${SOURCE_DIR}/${included})
      list(APPEND edges ${included})
    endif()
  endforeach()
  if(file MATCHES "\\.h$")
    list(APPEND headers ${file})
    string(MAKE_C_IDENTIFIER "${file}" key)
    set(edges_${key} ${edges})
  endif()
endforeach()

# A circle among the headers, found by a walk that keeps the headers on its
# current way; a header whose every way has been walked is not walked again.
function(walk header way)
  string(MAKE_C_IDENTIFIER "${header}" key)
  get_property(done GLOBAL PROPERTY walked_${key})
  if(done)
    return()
  endif()
  if(header IN_LIST way)
    list(APPEND way ${header})
    list(JOIN way " -> " text)
    set(circle "${text}" PARENT_SCOPE)
    return()
  endif()
  list(APPEND way ${header})
  foreach(next IN LISTS edges_${key})
    walk(${next} "${way}")
    if(circle)
      set(circle "${circle}" PARENT_SCOPE)
      return()
    endif()
  endforeach()
  set_property(GLOBAL PROPERTY walked_${key} TRUE)
endfunction()

foreach(header IN LISTS headers)
  set(circle "")
  walk(${header} "")
  if(circle)
    list(APPEND faults "headers include each other in a circle: ${circle}")
    break()
  endif()
endforeach()

if(faults)
  list(JOIN faults "\n  " text)
  message(FATAL_ERROR "Includes against the layers:\n  ${text}")
endif()
list(LENGTH files count)
message(STATUS "${count} files include only their own layer and those below it")
