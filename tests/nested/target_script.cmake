# SPDX-License-Identifier: MIT
# What the scripts that build and run programs for this build's target share
# (consumers.cmake, packager_builds.cmake, static_archive.cmake, ...).
# Reads the arguments tests/CMakeLists.txt gives every nested script (its
# arguments file: common.cmake):
#   SOURCE_DIR, BUILD_DIR (this build), GENERATOR, C_COMPILER, CXX_COMPILER,
#   C_COMPILER_TARGET (Clang's --target, or empty); in a cross build
#   TOOLCHAIN_FILE, LDSHIM_TARGET, LDSHIM_COMPILER; EMULATOR (qemu-ppc;-L;root,
#   empty on the host) and EXTRA_LIBRARY_PATH where the target's programs run;
#   READELF, NM, AR, OBJCOPY, PKG_CONFIG, the checks' tools
#   (checks/commands.cmake), LIBDIR, LDSHIM_C99_FUNCTIONS, TARGET_TRIPLE,
#   EXPECTED_ELF, as this build has them; from some, [C_FLAGS] [CXX_FLAGS]
#   and their own.
# Defines:
#   run(<command...>) (common.cmake): echoes the command, fails if it fails.
#   target_configure_args: the generator and the cross toolchain or the host
#     compilers (C++ too), to configure a project for the same target;
#     target_toolchain_args: the same without the generator.
#   other_generator: Unix Makefiles where GENERATOR is Ninja, else Ninja (the
#     two order a link line differently).
#   fast_math_flags, symbolic_flags: the packager's flags the library undoes
#     (docs/packaging.md): the fast-math family, the -Bsymbolic forms.
#   target_c_compiler, target_cxx_compiler: C_COMPILER (CXX_COMPILER) as a
#     command, with --target=C_COMPILER_TARGET if any, and C_FLAGS (CXX_FLAGS).
#   run_on_target(<output variable> <program> <directory> [NAME=value...]):
#     runs the program with the directory (then EXTRA_LIBRARY_PATH) first on
#     the loader's path, under EMULATOR in a cross build, with the settings
#     given; prints and stores its output; fails if the program fails.
#   expect_same_code(<file> <other file> <message>): fails unless the two
#     (libraries, archives or objects) are the same bytes once OBJCOPY strips
#     the debug information (its producer string names the flags, its paths
#     the directories) and the build ID.
#   expect_needed(<program> <library> <wanted>): fails unless the program's
#     dynamic section names the library (TRUE) or not (FALSE: the archive
#     linked in); read with READELF.
#   builtin_include_dirs(<variable> <c|c++> <compiler command...>): the
#     compiler's own header directories for the language, in order.
#   isolated_include_flags(<variable> <c|c++> BEFORE|INSTEAD <dirs> <compiler
#     command...>): -nostdinc and -isystem for each of those directories (real
#     paths), <dirs> (a list) before or instead of the C library's (the first
#     with math.h and no cmath); fails where there is none.
#   pkg_config_flags(<variable> <pc directory> [SYSROOT <dir>] [PACKAGE <name>]
#     <argument>...): pkg-config's output for ldshim (or PACKAGE) from that
#     directory alone, in the sysroot given, split as a shell splits it.
#   write_c99_three_forms_program(<file>): a C++ program calling each function
#     of cmake/c99_entry_points.def as float, double and long double through
#     <math.h>, as a C++ library's configure does to decide whether <cmath>
#     names them.
#   expect_c99_call_refused(<output> <c++ compiler command...>): fails unless
#     a program calling std::cbrt(long double), built with the command (a
#     library's flags without LDSHIM_C99_FUNCTIONS last), compiles and then
#     fails to link, naming the option.
#   std_caller_orders, std_caller_flag(<variable> <order>): the orders in
#     which no_long_double_math/std_caller.cpp includes its headers (<cmath>
#     alone, <math.h> first, <cmath> first), and the define asking for one.

include(${CMAKE_CURRENT_LIST_DIR}/common.cmake)

if(TOOLCHAIN_FILE)
  set(target_toolchain_args -DCMAKE_TOOLCHAIN_FILE=${TOOLCHAIN_FILE} -DLDSHIM_TARGET=${LDSHIM_TARGET}
      -DLDSHIM_COMPILER=${LDSHIM_COMPILER})
else()
  set(target_toolchain_args -DCMAKE_C_COMPILER=${C_COMPILER} -DCMAKE_CXX_COMPILER=${CXX_COMPILER})
endif()
set(target_configure_args -G ${GENERATOR} ${target_toolchain_args})
set(fast_math_flags "-Ofast -ffast-math -funsafe-math-optimizations -ffinite-math-only -fassociative-math -freciprocal-math -fno-signed-zeros -fno-trapping-math -fno-math-errno")
set(symbolic_flags "-Wl,-Bsymbolic -Wl,-Bsymbolic-functions")
set(other_generator Ninja)
if(GENERATOR STREQUAL "Ninja")
  set(other_generator "Unix Makefiles")
endif()

set(target_c_compiler ${C_COMPILER})
set(target_cxx_compiler ${CXX_COMPILER})
if(C_COMPILER_TARGET)
  list(APPEND target_c_compiler --target=${C_COMPILER_TARGET})
  list(APPEND target_cxx_compiler --target=${C_COMPILER_TARGET})
endif()
separate_arguments(c_flags UNIX_COMMAND "${C_FLAGS}")
list(APPEND target_c_compiler ${c_flags})
separate_arguments(cxx_flags UNIX_COMMAND "${CXX_FLAGS}")
list(APPEND target_cxx_compiler ${cxx_flags})

function(run_on_target output_variable program directory)
  set(path ${directory})
  if(EXTRA_LIBRARY_PATH)
    set(path ${directory}:${EXTRA_LIBRARY_PATH})
  endif()
  ldshim_target_command(command "${EMULATOR}" LD_LIBRARY_PATH=${path} ${ARGN})
  execute_process(COMMAND ${command} ${program} OUTPUT_VARIABLE output ERROR_VARIABLE output RESULT_VARIABLE status)
  message("${output}")
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${program} failed (${status}) with ${directory} on the loader's path")
  endif()
  set(${output_variable} "${output}" PARENT_SCOPE)
endfunction()

function(expect_same_code file other message)
  set(stripped "")
  foreach(input IN ITEMS "${file}" "${other}")
    list(LENGTH stripped index)
    get_filename_component(name "${input}" NAME)
    set(output ${WORK_DIR}/stripped-${index}-${name})
    execute_process(COMMAND ${OBJCOPY} --strip-debug --remove-section=.note.gnu.build-id ${input} ${output}
                    COMMAND_ERROR_IS_FATAL ANY)
    list(APPEND stripped ${output})
  endforeach()
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${stripped} RESULT_VARIABLE different)
  if(different)
    message(FATAL_ERROR "${message}")
  endif()
endfunction()

function(expect_needed program library wanted)
  execute_process(COMMAND ${READELF} --dynamic ${program} OUTPUT_VARIABLE dynamic COMMAND_ERROR_IS_FATAL ANY)
  string(FIND "${dynamic}" "[${library}]" at)
  if(wanted AND at EQUAL -1)
    message(FATAL_ERROR "${program} does not need ${library}")
  elseif(NOT wanted AND NOT at EQUAL -1)
    message(FATAL_ERROR "${program} needs ${library}, but should have the static archive linked in")
  endif()
endfunction()

function(builtin_include_dirs output language)
  execute_process(COMMAND ${ARGN} -x${language} -E -v - INPUT_FILE /dev/null
                  OUTPUT_QUIET ERROR_VARIABLE listing COMMAND_ERROR_IS_FATAL ANY)
  string(REGEX MATCH "#include <\\.\\.\\.> search starts here:\n(.*)End of search list" ignored "${listing}")
  string(REGEX REPLACE "\n *" ";" dirs "\n${CMAKE_MATCH_1}")
  list(FILTER dirs EXCLUDE REGEX "^$")
  set(${output} ${dirs} PARENT_SCOPE)
endfunction()

function(isolated_include_flags output language where given)
  builtin_include_dirs(dirs ${language} ${ARGN})
  set(flags -nostdinc)
  set(placed FALSE)
  foreach(dir IN LISTS dirs)
    file(REAL_PATH ${dir} dir)
    if(NOT placed AND EXISTS ${dir}/math.h AND NOT EXISTS ${dir}/cmath)
      foreach(other IN LISTS given)
        list(APPEND flags -isystem ${other})
      endforeach()
      set(placed TRUE)
      if(where STREQUAL "INSTEAD")
        continue()
      endif()
    endif()
    list(APPEND flags -isystem ${dir})
  endforeach()
  if(NOT placed)
    message(FATAL_ERROR "no C library math.h among ${ARGN}'s directories: ${dirs}")
  endif()
  set(${output} ${flags} PARENT_SCOPE)
endfunction()

function(pkg_config_flags output directory)
  cmake_parse_arguments(PARSE_ARGV 2 ARG "" "SYSROOT;PACKAGE" "")
  if(NOT ARG_PACKAGE)
    set(ARG_PACKAGE ldshim)
  endif()
  set(environment PKG_CONFIG_PATH=${directory} PKG_CONFIG_LIBDIR=${directory})
  if(ARG_SYSROOT)
    list(APPEND environment PKG_CONFIG_SYSROOT_DIR=${ARG_SYSROOT})
  endif()
  execute_process(COMMAND ${CMAKE_COMMAND} -E env ${environment} ${PKG_CONFIG} ${ARG_UNPARSED_ARGUMENTS} ${ARG_PACKAGE}
                  OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
  separate_arguments(flags UNIX_COMMAND "${flags}")
  set(${output} ${flags} PARENT_SCOPE)
endfunction()

function(write_c99_three_forms_program file)
  set(calls "")
  file(STRINGS ${SOURCE_DIR}/cmake/c99_entry_points.def lines REGEX "^LDSHIM_FORWARDED\\(")
  foreach(line IN LISTS lines)
    string(REGEX MATCH "^LDSHIM_FORWARDED\\([a-z ]+, ([a-z0-9]+)l, [a-z0-9]+, \\(([^)]*)\\)\\)$" ignored "${line}")
    set(stem ${CMAKE_MATCH_1})
    string(REGEX REPLACE "int \\*" "&q" arguments "${CMAKE_MATCH_2}")
    string(REPLACE "const char *" "\"\"" arguments "${arguments}")
    foreach(form f "" l)
      set(type double)
      if(form STREQUAL "f")
        set(type float)
      elseif(form STREQUAL "l")
        set(type "long double")
      endif()
      # Each parameter's zero: long double's as the form's type.
      string(REPLACE "long double" "@x@" form_arguments "${arguments}")
      string(REPLACE "long" "0L" form_arguments "${form_arguments}")
      string(REPLACE "int" "0" form_arguments "${form_arguments}")
      string(REPLACE "@x@" "(${type})0" form_arguments "${form_arguments}")
      string(APPEND calls "  (void)${stem}${form}(${form_arguments});\n")
    endforeach()
  endforeach()
  file(WRITE ${file} "#include <math.h>\nint main() {\n  int q = 0;\n${calls}  return q;\n}\n")
endfunction()

function(expect_c99_call_refused output)
  file(WRITE ${output}.cpp "#include <cmath>\nvolatile long double x = 8;\nint main() { return std::cbrt(x) == 2 ? 0 : 1; }\n")
  set(what "a call of std::cbrt(long double) against a library without LDSHIM_C99_FUNCTIONS")
  expect_exit("${what}" 1 "cbrtl__needs_ldshim_built_with_LDSHIM_C99_FUNCTIONS"
              COMMAND ${ARGN} ${output}.cpp -o ${output} -lm)
  set(errors "${exit_stdout}${exit_stderr}")
  if(errors MATCHES "error: [^\n]*(declared|cmath)")
    message(FATAL_ERROR "${what} failed to compile, not only to link:\n${errors}")
  endif()
  string(REGEX MATCH "[^\n]*cbrtl__needs_ldshim_built_with_LDSHIM_C99_FUNCTIONS[^\n]*" link_error "${errors}")
  message(STATUS "std::cbrt(long double) without LDSHIM_C99_FUNCTIONS: ${link_error}")
endfunction()

set(std_caller_orders cmath math_h_first cmath_first)
function(std_caller_flag variable order)
  set(flag "")
  if(NOT order STREQUAL "cmath")
    string(TOUPPER "-DSTD_CALLER_${order}" flag)
  endif()
  set(${variable} ${flag} PARENT_SCOPE)
endfunction()
