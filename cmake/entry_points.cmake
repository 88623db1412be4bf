# SPDX-License-Identifier: MIT
# The entry points and the files generated from them. Reads the lists
# (cmake/entry_points.def, and cmake/c99_entry_points.def with
# LDSHIM_C99_FUNCTIONS), LDSHIM_LONG_DOUBLE_IS_BINARY64 (cmake/probes.cmake),
# LDSHIM_ROW_PRESET and LDSHIM_ISA. Defines ldshim_references_array,
# ldshim_write_file, ldshim_check_members and the variables below; writes the version script
# (LDSHIM_VERSION_SCRIPT), ldshim_build.json and the archive's member sources
# (LDSHIM_MEMBER_SOURCES).

# ldshim_references_array(<variable> <array-name> <name>...) sets the
# variable to the C definition of an array that refers to (takes the address
# of) each name as a function:
#   void (*const volatile <array-name>[])(void) = {(void (*)(void))a, (void (*)(void))b};
# volatile, so that a program that reads an entry holds the whole array, every
# reference in it: the optimiser cannot fold the read (at -O2 with -flto it
# would keep none of them, and the link would not need the names).
function(ldshim_references_array variable array)
  set(references ${ARGN})
  list(TRANSFORM references PREPEND "(void (*)(void))")
  list(JOIN references ", " references)
  set(${variable} "void (*const volatile ${array}[])(void) = {${references}};" PARENT_SCOPE)
endfunction()

# ldshim_write_file(<file> <content>) writes the file where its content
# changes, so that an unchanged one keeps its time (and a member its object);
# file(CONFIGURE) does so from CMake 3.18.
function(ldshim_write_file file content)
  set(old "")
  if(EXISTS ${file})
    file(READ ${file} old)
  endif()
  if(NOT old STREQUAL content)
    file(WRITE ${file} "${content}")
  endif()
endfunction()

set(LDSHIM_ENTRY_POINT_LISTS cmake/entry_points.def)
if(LDSHIM_C99_FUNCTIONS)
  list(APPEND LDSHIM_ENTRY_POINT_LISTS cmake/c99_entry_points.def)
endif()
# The entry points, from the lists: LDSHIM_ENTRY_POINTS, each one's
# LDSHIM_RESULT_<name>, LDSHIM_PARAMETERS_<name> and LDSHIM_PLATFORM_<name>
# (the platform function a forwarding member calls; see c99_entry_points.def
# for nexttowardl's), and LDSHIM_DECLARATION_<name>, its C declaration without
# the semicolon (the name parenthesised, so that a function-like macro of
# that name does not expand it). LDSHIM_C99_ENTRY_POINTS: those of the
# second list.
set(LDSHIM_ENTRY_POINTS "")
set(LDSHIM_C99_ENTRY_POINTS "")
foreach(list_file IN LISTS LDSHIM_ENTRY_POINT_LISTS)
  file(STRINGS ${list_file} entry_point_lines REGEX "^LDSHIM_(COMPUTED|FORWARDED)\\(")
  foreach(line IN LISTS entry_point_lines)
    # LDSHIM_COMPUTED(result, name, (parameters)) or LDSHIM_FORWARDED(result, name, platform, (parameters))
    if(NOT line MATCHES "^LDSHIM_[A-Z]+\\(([a-z ]+), ([a-z0-9_]+), (([a-z0-9_]+), )?(\\(.*\\))\\)$")
      message(FATAL_ERROR "ldshim: ${list_file}: cannot read the line: ${line}")
    endif()
    set(name ${CMAKE_MATCH_2})
    list(APPEND LDSHIM_ENTRY_POINTS ${name})
    set(LDSHIM_RESULT_${name} "${CMAKE_MATCH_1}")
    set(LDSHIM_PARAMETERS_${name} "${CMAKE_MATCH_5}")
    set(LDSHIM_PLATFORM_${name} "${CMAKE_MATCH_4}")
    set(LDSHIM_DECLARATION_${name} "${CMAKE_MATCH_1} (${name})${CMAKE_MATCH_5}")
    if(list_file MATCHES "c99")
      list(APPEND LDSHIM_C99_ENTRY_POINTS ${name})
    endif()
  endforeach()
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${list_file})
endforeach()
# nexttowardl's platform function: nextafter where long double is binary64
# (why: docs/behaviour.md, "The rest of C99's functions"). The source, the
# tests and the checks take it from here.
if(LDSHIM_LONG_DOUBLE_IS_BINARY64 AND LDSHIM_C99_FUNCTIONS)
  set(LDSHIM_PLATFORM_nexttowardl nextafter)
endif()
if(LDSHIM_C99_FUNCTIONS)
  add_compile_definitions(LDSHIM_NEXTTOWARDL_PLATFORM=${LDSHIM_PLATFORM_nexttowardl})
endif()

# The version script, naming every entry point: the 23 in LDSHIM_1, the rest
# of C99's in LDSHIM_C99_1.
set(LDSHIM_1_NAMES ${LDSHIM_ENTRY_POINTS})
if(LDSHIM_C99_ENTRY_POINTS)  # REMOVE_ITEM of nothing is an error before CMake 3.20
  list(REMOVE_ITEM LDSHIM_1_NAMES ${LDSHIM_C99_ENTRY_POINTS})
endif()
list(JOIN LDSHIM_1_NAMES "; " LDSHIM_VERSION_SCRIPT_NAMES)
set(LDSHIM_C99_VERSION_NODE "")
if(LDSHIM_C99_ENTRY_POINTS)
  list(JOIN LDSHIM_C99_ENTRY_POINTS "; " names)
  set(LDSHIM_C99_VERSION_NODE "\nLDSHIM_C99_1 {\n  global:\n    ${names};\n} LDSHIM_1;\n")
endif()
set(LDSHIM_VERSION_SCRIPT ${PROJECT_BINARY_DIR}/ldshim.map)
configure_file(cmake/ldshim.map.in ${LDSHIM_VERSION_SCRIPT} @ONLY)

# What this build builds, for the checks of the built files and the tools
# that read a build directory (tests/checks/entry_points.py):
# build/<preset>/ldshim_build.json.
function(ldshim_write_build_facts file)
  set(entries "")
  foreach(name IN LISTS LDSHIM_ENTRY_POINTS)
    set(version LDSHIM_1)
    if(name IN_LIST LDSHIM_C99_ENTRY_POINTS)
      set(version LDSHIM_C99_1)
    endif()
    string(REGEX REPLACE "^\\((.*)\\)$" "\\1" parameters "${LDSHIM_PARAMETERS_${name}}")
    list(APPEND entries "    {\"name\": \"${name}\", \"platform\": \"${LDSHIM_PLATFORM_${name}}\", \"version\": \"${version}\", \"parameters\": \"${parameters}\"}")
  endforeach()
  list(JOIN entries ",\n" entries)
  foreach(flag LDSHIM_C99_FUNCTIONS LDSHIM_LONG_DOUBLE_IS_BINARY64)
    set(json_${flag} false)
    if(${flag})
      set(json_${flag} true)
    endif()
  endforeach()
  ldshim_write_file(${file} "{
  \"row\": \"${LDSHIM_ROW_PRESET}\",
  \"isa\": \"${LDSHIM_ISA}\",
  \"long_double_is_binary64\": ${json_LDSHIM_LONG_DOUBLE_IS_BINARY64},
  \"c99_functions\": ${json_LDSHIM_C99_FUNCTIONS},
  \"entry_points\": [
${entries}
  ]
}
")
endfunction()
ldshim_write_build_facts(${PROJECT_BINARY_DIR}/ldshim_build.json)

# The static archive's members, one per entry point, as a C library's
# archive has: each the library's source with only that entry point defined.
set(LDSHIM_MEMBER_SOURCES "")
foreach(name IN LISTS LDSHIM_ENTRY_POINTS)
  set(member ${PROJECT_BINARY_DIR}/archive_members/${name}.cpp)
  ldshim_write_file(${member} "// The static archive's member that defines ${name} (generated).
#define LDSHIM_ONE_MEMBER
#define LDSHIM_MEMBER_${name}
#include \"math_stubs_long_double.cpp\"
")
  list(APPEND LDSHIM_MEMBER_SOURCES ${member})
endforeach()
# ldshim_check_members(<archive target>): as the archive is made, each member
# is checked to define its entry point (cmake/check_members.cmake), so that
# a listed name the source does not define fails the build, naming it.
function(ldshim_check_members target)
  list(JOIN LDSHIM_ENTRY_POINTS "," names)
  add_custom_command(TARGET ${target} POST_BUILD
                     COMMAND ${CMAKE_COMMAND} -DNM=${CMAKE_NM} -DARCHIVE=$<TARGET_FILE:${target}> -DNAMES=${names}
                             -P ${PROJECT_SOURCE_DIR}/cmake/check_members.cmake
                     VERBATIM)
endfunction()
