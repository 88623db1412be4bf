# SPDX-License-Identifier: MIT
# The test programs' copies of the entry-point lists, generated so they
# cannot drift; included by tests/programs/support.cmake.
# Reads: LDSHIM_ENTRY_POINTS, each one's LDSHIM_RESULT_, LDSHIM_PARAMETER_TYPES_,
#   LDSHIM_PLATFORM_ (cmake/entry_points.cmake).
# Writes, into LDSHIM_LIST_ROWS_DIR:
#   recorded_functions.inc  the recording stand-in's functions (recording_libm.cpp)
#   comparison_rows.h       the differential comparison's rows (differential.h)

set(LDSHIM_LIST_ROWS_DIR ${PROJECT_BINARY_DIR}/tests/list_rows)

# Written by hand, as the lists cannot say them: nexttoward's stand-in
# (recording_libm.cpp; its direction is the C library's own long double), and
# nexttowardl's comparison (its platform function, nextafter on binary64,
# depends on the format).

# A type of the lists as the platform's double function takes or returns it.
function(ldshim_platform_type variable type)
  string(REGEX REPLACE "^long double" "double" type "${type}")
  set(${variable} "${type}" PARENT_SCOPE)
endfunction()

set(stand_in_names "")
set(stand_in_definitions "")
set(families UNARY BINARY TO_INTEGER SCALING COMPARED_ALONE)
foreach(family IN LISTS families)
  set(rows_${family} "")
endforeach()
foreach(name IN LISTS LDSHIM_ENTRY_POINTS)
  set(result "${LDSHIM_RESULT_${name}}")
  set(types "${LDSHIM_PARAMETER_TYPES_${name}}")
  set(platform "${LDSHIM_PLATFORM_${name}}")
  # A computed member's double form (fabs for fabsl) gets a stand-in too, so
  # that a call of it shows.
  set(stand_in "${platform}")
  if(NOT platform)
    string(REGEX REPLACE "l$" "" stand_in ${name})
  endif()
  if(NOT stand_in IN_LIST stand_in_names AND NOT stand_in STREQUAL "nexttoward")
    list(APPEND stand_in_names ${stand_in})
    set(declared "")
    set(passed "")
    set(index 0)
    foreach(type IN LISTS types)
      ldshim_platform_type(type "${type}")
      string(REGEX REPLACE "([^*])$" "\\1 " type "${type}")  # "int *a1", "double a0"
      list(APPEND declared "${type}a${index}")
      list(APPEND passed "a${index}")
      math(EXPR index "${index} + 1")
    endforeach()
    list(JOIN declared ", " declared)
    string(REPLACE ";" ", " passed "${passed}")
    ldshim_platform_type(platform_result "${result}")
    string(APPEND stand_in_definitions
           "${platform_result} ${stand_in}(${declared}) { return recorded<${platform_result}>(\"${stand_in}\", ${passed}); }\n")
  endif()
  if(NOT platform)
    continue()
  endif()
  # Each forwarding member in the family its prototype belongs to, or
  # compared alone where none can call it.
  if(name STREQUAL "nexttowardl")
    set(family COMPARED_ALONE)
  elseif(result STREQUAL "long double" AND types STREQUAL "long double")
    set(family UNARY)
  elseif(result STREQUAL "long double" AND types STREQUAL "long double;long double")
    set(family BINARY)
  elseif(result MATCHES "^(int|long|long long)$" AND types STREQUAL "long double")
    set(family TO_INTEGER)
  elseif(result STREQUAL "long double" AND types MATCHES "^long double;(int|long)$")
    set(family SCALING)
  else()
    set(family COMPARED_ALONE)
  endif()
  string(APPEND rows_${family} " ROW(${name}, ${platform})")
endforeach()

list(TRANSFORM stand_in_names REPLACE "(.+)" "\"\\1\"")
list(JOIN stand_in_names ", " stand_in_names)
ldshim_write_file(${LDSHIM_LIST_ROWS_DIR}/recorded_functions.inc
"// The recording stand-ins of the platform functions this build's entry points
// call, and of the computed members' double forms; generated from the lists by
// tests/programs/list_rows.cmake.
const char *const kGeneratedFunctions[] = {${stand_in_names}};

extern \"C\" {
${stand_in_definitions}}
")

set(row_macros "")
foreach(family IN LISTS families)
  string(APPEND row_macros "#define LDSHIM_${family}_ROWS(ROW)${rows_${family}}\n")
endforeach()
ldshim_write_file(${LDSHIM_LIST_ROWS_DIR}/comparison_rows.h
"// The forwarding members of this build, ROW(name, platform function) each, by
// the family of comparisons their prototype belongs to (differential.h);
// generated from the lists by tests/programs/list_rows.cmake.
#pragma once
${row_macros}")
