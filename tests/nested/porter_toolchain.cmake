# SPDX-License-Identifier: MIT
# The library built as a porter's configure line builds it: a bare toolchain
# file from tests/toolchains/, no build type, for TRIPLE (a row of
# cmake/targets.cmake), told only the ELF header to expect (LDSHIM_EXPECTED_ELF,
# from the row), so that its own exported_symbols checks it.
#
# With no emulator (armhf with GCC, ppc32 with Clang): the test programs left
# out, only the checks of the built files registered, and those pass, so an
# unoptimised default build, a debug build's unoptimised member, or a flag the
# library failed to ask for itself, fails here. With the row's emulator on the
# command line, the test programs are registered too.
#
# With REGISTERED_IN=<build directory> instead: that build (the mips preset,
# whose toolchain file names its emulator) must have registered the test
# programs and the tests that build the library again; its preset runs them all.
#
# Its own arguments, beside SOURCE_DIR, WORK_DIR and GENERATOR (see
# common.cmake): TOOLCHAIN=toolchains/armhf-gcc.cmake, TRIPLE=arm-linux-gnueabihf
# [PPC32_DEFAULT_LONG_DOUBLE=ON]; or REGISTERED_IN=<build directory> alone.
cmake_minimum_required(VERSION 3.25)

include(${CMAKE_CURRENT_LIST_DIR}/common.cmake)

# What the target table says of a target: the ELF header its library must
# have and the emulator its programs run under (as cmake/linux-cross.cmake
# gives it), from the first row of the triple, as the build takes it.
include(${CMAKE_CURRENT_LIST_DIR}/../../cmake/targets.cmake)
function(target_row triple)
  ldshim_rows_of_triple(rows ${triple})
  list(GET rows 0 row)
  ldshim_target_row(${row})
  set(expected_elf "${LDSHIM_ROW_ELF}" PARENT_SCOPE)
  separate_arguments(emulator UNIX_COMMAND "${LDSHIM_ROW_EMULATOR}")
  set(emulator ${emulator} -L /usr/${triple} PARENT_SCOPE)
endfunction()

# The names of the tests registered in a build directory, from ctest's JSON
# listing.
function(registered_tests output_variable build)
  execute_process(COMMAND ${CMAKE_CTEST_COMMAND} --show-only=json-v1 --test-dir ${build} OUTPUT_VARIABLE listing
                  COMMAND_ERROR_IS_FATAL ANY)
  string(JSON count LENGTH "${listing}" tests)
  set(names "")
  if(count GREATER 0)
    math(EXPR last "${count} - 1")
    foreach(index RANGE ${last})
      string(JSON name GET "${listing}" tests ${index} name)
      list(APPEND names ${name})
    endforeach()
  endif()
  set(${output_variable} "${names}" PARENT_SCOPE)
endfunction()

if(REGISTERED_IN)
  registered_tests(registered ${REGISTERED_IN})
  foreach(test platform_test forwarding_test differential_check installed_consumers packager_builds)
    if(NOT test IN_LIST registered)
      message(FATAL_ERROR "with the toolchain's emulator, ${test} is not registered (registered: ${registered})")
    endif()
  endforeach()
  return()
endif()

set(toolchain ${SOURCE_DIR}/tests/${TOOLCHAIN})
file(REMOVE_RECURSE ${WORK_DIR})
target_row(${TRIPLE})
set(porter_configure -G ${GENERATOR} -DCMAKE_TOOLCHAIN_FILE=${toolchain} "-DLDSHIM_EXPECTED_ELF=${expected_elf}")

set(build ${WORK_DIR}/no-emulator)
execute_process(COMMAND ${CMAKE_COMMAND} -S ${SOURCE_DIR} -B ${build} ${porter_configure}
                OUTPUT_VARIABLE configure_output ERROR_VARIABLE configure_output COMMAND_ERROR_IS_FATAL ANY)
message("${configure_output}")
if(NOT configure_output MATCHES "the test programs are left out")
  message(FATAL_ERROR "a build without an emulator did not say that its test programs are left out")
endif()
run(${CMAKE_COMMAND} --build ${build})
file(GLOB tests_built ${build}/tests/*_test)
if(tests_built)
  message(FATAL_ERROR "tests were built without an emulator to run them: ${tests_built}")
endif()
registered_tests(registered ${build})
# The checks of the built files (the ABI among them), and the package
# build, which runs nothing.
set(build_checks exported_symbols abi tail_branches call_targets library_only)
if(NOT registered STREQUAL build_checks)
  message(FATAL_ERROR "without an emulator, the registered tests are '${registered}',"
                      " not the checks of the built files (${build_checks})")
endif()
run(${CMAKE_CTEST_COMMAND} --output-on-failure --test-dir ${build})

# Nor does a debug build turn a member into more than a tail call.
set(build ${WORK_DIR}/debug)
run(${CMAKE_COMMAND} -S ${SOURCE_DIR} -B ${build} ${porter_configure} -DCMAKE_BUILD_TYPE=Debug)
run(${CMAKE_COMMAND} --build ${build})
run(${CMAKE_CTEST_COMMAND} --output-on-failure --test-dir ${build})

# With an emulator on the command line, the tests are there to run.
set(build ${WORK_DIR}/with-emulator)
list(JOIN emulator "\\;" emulator_argument)
run(${CMAKE_COMMAND} -S ${SOURCE_DIR} -B ${build} ${porter_configure}
    "-DCMAKE_CROSSCOMPILING_EMULATOR=${emulator_argument}")
registered_tests(registered ${build})
if(NOT "platform_test" IN_LIST registered OR NOT "differential_check" IN_LIST registered)
  message(FATAL_ERROR "with an emulator, the tests are not registered (registered: ${registered})")
endif()

# A bare ppc32 toolchain file without -mlong-double-64 builds for IBM's 128-bit
# long double: configure must say what that gives and how to get binary64, and
# exported_symbols, told the row's float ABI, must refuse it (GCC, when asked).
if(NOT PPC32_DEFAULT_LONG_DOUBLE)
  return()
endif()
set(build ${WORK_DIR}/ppc32-default-long-double)
target_row(powerpc-linux-gnu)
file(WRITE ${WORK_DIR}/ppc32-toolchain.cmake
     "set(CMAKE_SYSTEM_NAME Linux)\nset(CMAKE_SYSTEM_PROCESSOR powerpc)\n"
     "set(CMAKE_C_COMPILER powerpc-linux-gnu-gcc)\nset(CMAKE_CXX_COMPILER powerpc-linux-gnu-g++)\n")
execute_process(COMMAND ${CMAKE_COMMAND} -S ${SOURCE_DIR} -B ${build} -G ${GENERATOR}
                        -DCMAKE_TOOLCHAIN_FILE=${WORK_DIR}/ppc32-toolchain.cmake "-DLDSHIM_EXPECTED_ELF=${expected_elf}"
                OUTPUT_VARIABLE configure_output ERROR_VARIABLE configure_output COMMAND_ERROR_IS_FATAL ANY)
message("${configure_output}")
string(REGEX REPLACE "[ \n]+" " " configure_output "${configure_output}")
if(NOT configure_output MATCHES "long double is not binary64" OR NOT configure_output MATCHES "-mlong-double-64")
  message(FATAL_ERROR "a ppc32 build for 128-bit long double did not say what it gives and how to get binary64")
endif()
run(${CMAKE_COMMAND} --build ${build})
execute_process(COMMAND ${CMAKE_CTEST_COMMAND} --output-on-failure --test-dir ${build} -R "^exported_symbols$"
                OUTPUT_VARIABLE check_output ERROR_VARIABLE check_output RESULT_VARIABLE status)
message("${check_output}")
if(status EQUAL 0 OR NOT check_output MATCHES "128-bit IBM long double")
  message(FATAL_ERROR "exported_symbols passed a ppc32 library built for 128-bit long double")
endif()
