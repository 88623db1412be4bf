# SPDX-License-Identifier: MIT
# The entry points and the files generated from them.
# Reads: cmake/entry_points.def (and c99_entry_points.def with
#   LDSHIM_C99_FUNCTIONS), LDSHIM_LONG_DOUBLE_IS_BINARY64, LDSHIM_ROW_PRESET,
#   LDSHIM_ISA, the probe functions (cmake/probes.cmake).
# Defines: ldshim_write_file, ldshim_check_members,
#   ldshim_find_undeclared_names and the variables below.
# Writes: the version script (LDSHIM_VERSION_SCRIPT), ldshim_build.json, the
#   archive's member sources (LDSHIM_MEMBER_SOURCES).
# Checks: the platform's libm links every function forwarded to
#   (ldshim_check_platform_functions).

# ldshim_write_file(<file> <content>): writes only a changed content, so an
# unchanged file keeps its time (and a member its object), as file(CONFIGURE)
# does from CMake 3.18.
function(ldshim_write_file file content)
  set(old "")
  if(EXISTS ${file})
    file(READ ${file} old)
  endif()
  if(NOT old STREQUAL content)
    file(WRITE ${file} "${content}")
  endif()
endfunction()

set(LDSHIM_ENTRY_POINT_LISTS cmake/entry_points.def cmake/c99_entry_points.def)
# From the lists: LDSHIM_ENTRY_POINTS; per name LDSHIM_RESULT_<name>,
#   LDSHIM_PARAMETER_TYPES_<name> (a list: "long double;int *"),
#   LDSHIM_PLATFORM_<name> (the function a forwarding
#   member calls; nexttowardl's: c99_entry_points.def) and
#   LDSHIM_DECLARATION_<name> (no semicolon; the name parenthesised, so a
#   function-like macro does not expand it).
# LDSHIM_C99_ENTRY_POINTS: the second list's; without LDSHIM_C99_FUNCTIONS
#   they are LDSHIM_UNBUILT_NAMES instead, for cmake/declarations.cmake.
set(LDSHIM_ENTRY_POINTS "")
set(LDSHIM_C99_ENTRY_POINTS "")
set(LDSHIM_UNBUILT_NAMES "")
foreach(list_file IN LISTS LDSHIM_ENTRY_POINT_LISTS)
  file(STRINGS ${list_file} entry_point_lines REGEX "^LDSHIM_(COMPUTED|FORWARDED)\\(")
  foreach(line IN LISTS entry_point_lines)
    # LDSHIM_COMPUTED(result, name, (parameters)) or LDSHIM_FORWARDED(result, name, platform, (parameters))
    if(NOT line MATCHES "^LDSHIM_[A-Z]+\\(([a-z ]+), ([a-z0-9_]+), (([a-z0-9_]+), )?(\\((.*)\\))\\)$")
      message(FATAL_ERROR "ldshim: ${list_file}: cannot read the line: ${line}")
    endif()
    set(name ${CMAKE_MATCH_2})
    set(LDSHIM_DECLARATION_${name} "${CMAKE_MATCH_1} (${name})${CMAKE_MATCH_5}")
    set(LDSHIM_RESULT_${name} "${CMAKE_MATCH_1}")
    string(REPLACE ", " ";" LDSHIM_PARAMETER_TYPES_${name} "${CMAKE_MATCH_6}")
    set(LDSHIM_PLATFORM_${name} "${CMAKE_MATCH_4}")
    if(list_file MATCHES "c99" AND NOT LDSHIM_C99_FUNCTIONS)
      list(APPEND LDSHIM_UNBUILT_NAMES ${name})
      continue()
    endif()
    list(APPEND LDSHIM_ENTRY_POINTS ${name})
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

# The version script: the 23 in LDSHIM_1, the rest of C99's in LDSHIM_C99_1.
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

# build/<preset>/ldshim_build.json: what this build builds, for the checks and
# tools that read a build directory (tests/checks/entry_points.py).
function(ldshim_write_build_facts file)
  set(entries "")
  foreach(name IN LISTS LDSHIM_ENTRY_POINTS)
    set(version LDSHIM_1)
    if(name IN_LIST LDSHIM_C99_ENTRY_POINTS)
      set(version LDSHIM_C99_1)
    endif()
    list(JOIN LDSHIM_PARAMETER_TYPES_${name} ", " parameters)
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

# The archive's members, one per entry point as in a C library's archive:
# each the library's source with only that entry point defined.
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
# ldshim_check_members(<archive target>): as the archive is made, a member
# that does not define its entry point fails the build, naming it
# (cmake/check_members.cmake).
function(ldshim_check_members target)
  list(JOIN LDSHIM_ENTRY_POINTS "," names)
  add_custom_command(TARGET ${target} POST_BUILD
                     COMMAND ${CMAKE_COMMAND} -DNM=${CMAKE_NM} -DARCHIVE=$<TARGET_FILE:${target}> -DNAMES=${names}
                             -P ${PROJECT_SOURCE_DIR}/cmake/check_members.cmake
                     VERBATIM)
endfunction()

# Each platform function forwarded to (the 21, and C99's with the option)
# must link from the platform's libm: configure names each one that does not,
# rather than leave a link error to -z defs or the archive's users. Declared
# without <math.h> (only the names matter); one serving two members
# (nextafter: nextafterl and, on binary64, nexttowardl) is named once.
function(ldshim_check_platform_functions)
  set(LDSHIM_PLATFORM_FUNCTIONS "")
  foreach(name IN LISTS LDSHIM_ENTRY_POINTS)
    list(APPEND LDSHIM_PLATFORM_FUNCTIONS ${LDSHIM_PLATFORM_${name}})
  endforeach()
  list(REMOVE_DUPLICATES LDSHIM_PLATFORM_FUNCTIONS)
  set(declarations "")
  foreach(function IN LISTS LDSHIM_PLATFORM_FUNCTIONS)
    string(APPEND declarations "char ${function}(void);\n")
  endforeach()
  ldshim_unreferable_names(missing_functions "${declarations}" ${LDSHIM_PLATFORM_FUNCTIONS} LINK_WITH m)
  if(missing_functions)
    ldshim_check_links_a_program()
    # Only C99's missing: the option can go; any of the 21: the library cannot.
    set(c89_missing ${missing_functions})
    foreach(name IN LISTS LDSHIM_C99_ENTRY_POINTS)
      list(REMOVE_ITEM c89_missing ${LDSHIM_PLATFORM_${name}})
    endforeach()
    set(advice "Configure with -DLDSHIM_C99_FUNCTIONS=OFF, or provide them.")
    if(c89_missing)
      set(advice "The library needs C89's double functions from the platform's libm: provide them.")
    endif()
    # None of them at all: perhaps no libm to link.
    if(missing_functions STREQUAL LDSHIM_PLATFORM_FUNCTIONS)
      ldshim_compiles(links_libm C "int main(void) { return 0; }" LINK_WITH m)
      if(NOT links_libm)
        message(FATAL_ERROR "ldshim: the toolchain links a program, but not with -lm: the platform's math library, "
                            "whose double functions the library forwards to, is missing or does not link.")
      endif()
    endif()
    list(JOIN missing_functions ", " missing_functions)
    message(FATAL_ERROR "ldshim: the platform's math library (-lm) lacks, or cannot link, ${missing_functions}, "
                        "which the library forwards to. ${advice}")
  endif()
endfunction()
ldshim_check_platform_functions()

# A name is declared when it denotes a function: a function-like macro beside
# a declaration needs nothing (the name without "(" is not expanded); a macro
# alone gets a declaration the macro cannot expand.
function(ldshim_find_undeclared_names output)
  ldshim_compiles(has_math_h C "#include <math.h>\nint ldshim_probe;")
  if(NOT has_math_h)
    message(FATAL_ERROR "ldshim: the C compiler finds no <math.h> (with CMAKE_C_FLAGS '${CMAKE_C_FLAGS}'). "
                        "The library's callers need the platform's C math header: give the compiler the C "
                        "library's include directory (its --sysroot, or the toolchain file's flags).")
  endif()
  ldshim_unreferable_names(undeclared "#include <math.h>" ${LDSHIM_ENTRY_POINTS})
  set(${output} ${undeclared} PARENT_SCOPE)
endfunction()
