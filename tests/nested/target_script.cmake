# SPDX-License-Identifier: MIT
# What the test scripts that build and run programs for this build's target
# share (consumers.cmake, packager_builds.cmake, static_archive.cmake and the
# others), from the arguments tests/CMakeLists.txt gives every nested script
# (in its arguments file, see common.cmake):
#   SOURCE_DIR, BUILD_DIR (this build), GENERATOR, C_COMPILER, CXX_COMPILER,
#   C_COMPILER_TARGET (Clang's --target, or empty), in a cross build
#   TOOLCHAIN_FILE, LDSHIM_TARGET and LDSHIM_COMPILER; EMULATOR (qemu-ppc;-L;root,
#   empty on the host) and EXTRA_LIBRARY_PATH where the target's programs
#   run; the tools READELF, NM, AR, OBJCOPY, PKG_CONFIG, the checks' (see
#   checks/commands.cmake), LIBDIR, LDSHIM_C99_FUNCTIONS, TARGET_TRIPLE and
#   EXPECTED_ELF as this build has them;
# and, from some, [C_FLAGS] [CXX_FLAGS] and their own.
#
# run(<command...>) echoes a command and fails the script if it fails
# (common.cmake).
#
# target_configure_args: the generator, and the cross toolchain or the host
# compilers (C++ too), for configuring a project for the same target;
# target_toolchain_args: the same without the generator. other_generator:
# Unix Makefiles where GENERATOR is Ninja, else Ninja, for the scripts that
# build the library under both (the two order a link line differently).
#
# fast_math_flags, symbolic_flags: the packager's flags the library undoes
# (docs/packaging.md), the whole fast-math family and the linker's
# -Bsymbolic forms, for the scripts that build it with them.
#
# target_c_compiler, target_cxx_compiler: the C and C++ compilers for the
# target as commands: C_COMPILER (CXX_COMPILER), with
# --target=C_COMPILER_TARGET where there is one, and C_FLAGS (CXX_FLAGS).
#
# run_on_target(<output variable> <program> <directory> [NAME=value...])
# runs `program` with `directory` first on the loader's path (then
# EXTRA_LIBRARY_PATH, if set), under EMULATOR in a cross build, with the
# extra environment settings given; prints its output, stores it in the
# variable, and fails the script if the program fails.
#
# expect_same_code(<file> <other file> <message>) fails the script with the
# message unless the two (shared libraries, archives or objects) are the
# same bytes once stripped of their debug information (whose producer string
# names the flags, whose paths name the directories) and build ID, with
# OBJCOPY.
#
# expect_needed(<program> <library> <wanted>) fails the script unless the
# program's dynamic section names the library (wanted TRUE) or does not
# (FALSE, for a program that should have the static archive linked in);
# read with READELF.
#
# builtin_include_dirs(<variable> <c|c++> <compiler command...>): the
# compiler's own header directories for the language, in order.
#
# write_c99_three_forms_program(<file>) writes a C++ program that calls each
# function of cmake/c99_entry_points.def in its float, double and
# long-double forms through <math.h>, as a C++ library's configure does to
# decide whether its <cmath> names C99's functions.
#
# expect_c99_call_refused(<output> <c++ compiler command...>) fails the
# script unless a program calling std::cbrt(long double), built into
# <output> with the command (the flags of a library without
# LDSHIM_C99_FUNCTIONS last), compiles and then fails to link, naming the
# option.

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
  execute_process(COMMAND ${ARGN} ${output}.cpp -o ${output} -lm
                  RESULT_VARIABLE status OUTPUT_VARIABLE errors ERROR_VARIABLE errors)
  string(REGEX MATCH "[^\n]*cbrtl__needs_ldshim_built_with_LDSHIM_C99_FUNCTIONS[^\n]*" link_error "${errors}")
  if(status EQUAL 0 OR NOT link_error OR errors MATCHES "error: [^\n]*(declared|cmath)")
    message(FATAL_ERROR "a call of std::cbrt(long double) against a library without LDSHIM_C99_FUNCTIONS did not "
                        "fail to link naming the option, and only that:\n${errors}")
  endif()
  message(STATUS "std::cbrt(long double) without LDSHIM_C99_FUNCTIONS: ${link_error}")
endfunction()
