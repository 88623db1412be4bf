# SPDX-License-Identifier: MIT
# The probes of the platform: what the compiler, its headers and the
# platform's math library give, asked at every configure. Reads the compilers
# and their flags, LDSHIM_TOOLCHAIN_FLAGS (cmake/linux-cross.cmake) and
# LDSHIM_ISA. Defines the probe functions ldshim_compiles,
# ldshim_long_double_has_digits, ldshim_check_links_a_program,
# ldshim_references_array and ldshim_unreferable_names, which the modules
# after it ask of their names (cmake/entry_points.cmake, of the entry points);
# and LDSHIM_LONG_DOUBLE_IS_BINARY64, LDSHIM_LONG_DOUBLE_DIGITS and
# LDSHIM_LONG_DOUBLE_FORMAT.

include(CheckCSourceCompiles)
include(CheckCXXSourceCompiles)
# Whether `source` compiles in `language`, asked afresh (a changed header or
# flag changes the answer); with LINK_WITH <libraries>, also linked into a program.
function(ldshim_compiles result language source)
  cmake_parse_arguments(PARSE_ARGV 3 ARG "" "" "LINK_WITH")
  set(CMAKE_TRY_COMPILE_TARGET_TYPE STATIC_LIBRARY)
  if(ARG_LINK_WITH)
    set(CMAKE_TRY_COMPILE_TARGET_TYPE EXECUTABLE)
    set(CMAKE_REQUIRED_LIBRARIES ${ARG_LINK_WITH})
  endif()
  set(CMAKE_REQUIRED_QUIET ON)
  # Clang otherwise declares a library function it knows by itself.
  set(CMAKE_REQUIRED_FLAGS "-fno-builtin -Werror=implicit-function-declaration")
  unset(LDSHIM_COMPILES CACHE)
  if(language STREQUAL "CXX")
    check_cxx_source_compiles("${source}" LDSHIM_COMPILES)
  else()
    check_c_source_compiles("${source}" LDSHIM_COMPILES)
  endif()
  set(${result} ${LDSHIM_COMPILES} PARENT_SCOPE)
  unset(LDSHIM_COMPILES CACHE)
endfunction()
# Whether long double's significand has `digits` digits (__DBL_MANT_DIG__: binary64) in `language`:
# the compiler's macros, not a header, so no C++ library is needed and C and C++ read the same text.
function(ldshim_long_double_has_digits result language digits)
  ldshim_compiles(has ${language} "typedef char ldshim_probe[__LDBL_MANT_DIG__ == ${digits} ? 1 : -1];")
  set(${result} ${has} PARENT_SCOPE)
endfunction()
# Where the toolchain links no program (no C library; newlib without --specs=nosys.specs), stop,
# quoting the linker, rather than blame each function. Asked only when the libm probe fails.
function(ldshim_check_links_a_program)
  set(CMAKE_TRY_COMPILE_TARGET_TYPE EXECUTABLE)
  set(source ${CMAKE_CURRENT_BINARY_DIR}${CMAKE_FILES_DIRECTORY}/ldshim_links.c)
  file(WRITE ${source} "int main(void) { return 0; }\n")
  try_compile(LDSHIM_LINKS ${CMAKE_CURRENT_BINARY_DIR}${CMAKE_FILES_DIRECTORY}/ldshim_links ${source}
              OUTPUT_VARIABLE output)
  set(links ${LDSHIM_LINKS})
  unset(LDSHIM_LINKS CACHE)  # asked afresh, as ldshim_compiles asks
  if(NOT links)
    # The build tool's last lines, where the linker's error stands.
    string(STRIP "${output}" output)
    string(REPLACE ";" "\\;" output "${output}")
    string(REPLACE "\n" ";" lines "${output}")
    list(LENGTH lines count)
    if(count GREATER 8)
      math(EXPR first "${count} - 8")
      list(SUBLIST lines ${first} -1 lines)
    endif()
    list(JOIN lines "\n  " tail)  # indented: CMake prints the lines as they are
    message(FATAL_ERROR "ldshim: the toolchain cannot link a program, even an empty one, so configure cannot check "
                        "the platform's math library. C compiler: ${CMAKE_C_COMPILER}, CMAKE_C_FLAGS: "
                        "'${CMAKE_C_FLAGS}', CMAKE_EXE_LINKER_FLAGS: '${CMAKE_EXE_LINKER_FLAGS}' (on bare metal, "
                        "the toolchain file's linker flags name the C library's system-call stubs, e.g. --specs=nosys.specs). "
                        "The link said:\n  ${tail}")
  endif()
endfunction()
ldshim_long_double_has_digits(LDSHIM_LONG_DOUBLE_IS_BINARY64 CXX __DBL_MANT_DIG__)
# The long double's format, by its significand's digits: LDSHIM_LONG_DOUBLE_DIGITS
# and LDSHIM_LONG_DOUBLE_FORMAT (both empty for none of these).
set(LDSHIM_LONG_DOUBLE_DIGITS "")
set(LDSHIM_LONG_DOUBLE_FORMAT "")
foreach(format "53;binary64" "64;x87's 80-bit" "106;IBM's double-double" "113;binary128")
  list(GET format 0 digits)
  ldshim_long_double_has_digits(is_format CXX ${digits})
  if(is_format)
    set(LDSHIM_LONG_DOUBLE_DIGITS ${digits})
    list(GET format 1 LDSHIM_LONG_DOUBLE_FORMAT)
    break()
  endif()
endforeach()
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

# The names among ARGN that C code after `prelude` cannot refer to (take the
# address of) as functions: one probe for them all, and only where that
# fails one for each. With LINK_WITH <libraries> the references are linked
# into a program too, so a name must also be defined there.
function(ldshim_unreferable_names output prelude)
  cmake_parse_arguments(PARSE_ARGV 2 ARG "" "" "LINK_WITH")
  set(link_args "")
  set(use "")
  if(ARG_LINK_WITH)
    set(link_args LINK_WITH ${ARG_LINK_WITH})
    set(use "int main(void) { return ldshim_references[0] == 0; }")
  endif()
  ldshim_references_array(references ldshim_references ${ARG_UNPARSED_ARGUMENTS})
  ldshim_compiles(all C "${prelude}\n${references}\n${use}" ${link_args})
  set(failing "")
  if(NOT all)
    foreach(name IN LISTS ARG_UNPARSED_ARGUMENTS)
      ldshim_references_array(references ldshim_references ${name})
      ldshim_compiles(one C "${prelude}\n${references}\n${use}" ${link_args})
      if(NOT one)
        list(APPEND failing ${name})
      endif()
    endforeach()
  endif()
  set(${output} ${failing} PARENT_SCOPE)
endfunction()

# A row's flags come as CMAKE_<LANG>_FLAGS_INIT, which a given CMAKE_<LANG>_FLAGS replaces: stop
# rather than build for another ABI. Every row's long double is binary64: refuse a compiler's other.
if(DEFINED LDSHIM_TOOLCHAIN_FLAGS)
  separate_arguments(row_flags UNIX_COMMAND "${LDSHIM_TOOLCHAIN_FLAGS}")
  foreach(language C CXX)
    separate_arguments(given UNIX_COMMAND "${CMAKE_${language}_FLAGS}")
    foreach(flag IN LISTS row_flags)
      if(NOT flag IN_LIST given)
        message(FATAL_ERROR "ldshim: CMAKE_${language}_FLAGS ('${CMAKE_${language}_FLAGS}') lacks ${flag}, one of "
                            "the target's flags (${LDSHIM_TOOLCHAIN_FLAGS}): add them to the flags you give")
      endif()
    endforeach()
  endforeach()
  ldshim_long_double_has_digits(c_is_binary64 C __DBL_MANT_DIG__)
  foreach(language CXX C)
    if((language STREQUAL "CXX" AND NOT LDSHIM_LONG_DOUBLE_IS_BINARY64) OR (language STREQUAL "C" AND NOT c_is_binary64))
      message(FATAL_ERROR "ldshim: long double is not binary64 with this compiler and CMAKE_${language}_FLAGS "
                          "('${CMAKE_${language}_FLAGS}'), as the target's is: the library and its callers "
                          "would disagree on the type")
    endif()
  endforeach()
endif()
# Elsewhere (a porter's toolchain file), warn: 32-bit PowerPC defaults to IBM's 128-bit long
# double, whose functions libm has; a library built so would replace them with double-precision ones.
if(LDSHIM_ISA STREQUAL "powerpc" AND NOT LDSHIM_LONG_DOUBLE_IS_BINARY64)
  message(WARNING "ldshim: long double is not binary64 with this compiler and these flags (on 32-bit PowerPC, "
                  "IBM's 128-bit format). The library will convert to double and give double-precision "
                  "results, and callers that link it ahead of libm lose libm's 128-bit functions. "
                  "For binary64 long double, build the library and its callers with -mlong-double-64 "
                  "(in CMAKE_C_FLAGS and CMAKE_CXX_FLAGS, or in the toolchain file).")
endif()
