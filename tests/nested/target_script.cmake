# SPDX-License-Identifier: MIT
# What the test scripts that build and run programs for this build's target
# share (consumers.cmake, packager_builds.cmake, static_archive.cmake and the
# others), from the arguments tests/CMakeLists.txt gives every such script:
#   -DGENERATOR=... -DC_COMPILER=... -DCXX_COMPILER=... [-DC_COMPILER_TARGET=<triple>]
#   [-DTOOLCHAIN_FILE=... -DLDSHIM_TARGET=... -DLDSHIM_COMPILER=gcc|clang
#    -DEMULATOR=qemu-ppc;-L;root -DEXTRA_LIBRARY_PATH=...]
# and, from some, [-DC_FLAGS=...] [-DCXX_FLAGS=...] [-DREADELF=...].
#
# run(<command...>) echoes a command and fails the script if it fails.
#
# target_configure_args: the generator, and the cross toolchain or the host
# compilers (C++ too), for configuring a project for the same target.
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
# expect_needed(<program> <library> <wanted>) fails the script unless the
# program's dynamic section names the library (wanted TRUE) or does not
# (FALSE, for a program that should have the static archive linked in);
# read with READELF.

function(run)
  execute_process(COMMAND ${ARGN} COMMAND_ECHO STDOUT COMMAND_ERROR_IS_FATAL ANY)
endfunction()

set(target_configure_args -G ${GENERATOR})
if(TOOLCHAIN_FILE)
  list(APPEND target_configure_args -DCMAKE_TOOLCHAIN_FILE=${TOOLCHAIN_FILE} -DLDSHIM_TARGET=${LDSHIM_TARGET}
       -DLDSHIM_COMPILER=${LDSHIM_COMPILER})
else()
  list(APPEND target_configure_args -DCMAKE_C_COMPILER=${C_COMPILER} -DCMAKE_CXX_COMPILER=${CXX_COMPILER})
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

# qemu-user sets the target program's environment with -E.
set(emulator_is_qemu FALSE)
if(EMULATOR)
  list(GET EMULATOR 0 emulator_program)
  get_filename_component(emulator_name "${emulator_program}" NAME)
  if(emulator_name MATCHES "^qemu-")
    set(emulator_is_qemu TRUE)
  endif()
endif()

function(run_on_target output_variable program directory)
  set(path ${directory})
  if(EXTRA_LIBRARY_PATH)
    set(path ${directory}:${EXTRA_LIBRARY_PATH})
  endif()
  set(environment LD_LIBRARY_PATH=${path} ${ARGN})
  if(emulator_is_qemu)
    list(TRANSFORM environment PREPEND "-E;")
    set(command ${EMULATOR} ${environment} ${program})
  else()
    set(command ${CMAKE_COMMAND} -E env ${environment} ${EMULATOR} ${program})
  endif()
  execute_process(COMMAND ${command} OUTPUT_VARIABLE output ERROR_VARIABLE output RESULT_VARIABLE status)
  message("${output}")
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${program} failed (${status}) with ${directory} on the loader's path")
  endif()
  set(${output_variable} "${output}" PARENT_SCOPE)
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
