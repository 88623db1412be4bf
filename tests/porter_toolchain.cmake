# Builds the library the way a porter's own configure line does: a bare
# toolchain file (porter-toolchain.cmake for GCC and armhf,
# porter-toolchain-clang.cmake for Clang and ppc32) and no build type. The
# build must succeed with the test programs left out (there is no emulator)
# and only the checks of the built files registered, and give the same
# library as the presets: the interface check and the tail-call check pass
# on it, so an unoptimised default build would fail here, as would a debug
# build that left a member unoptimised, or flags the library must ask for
# itself and did not. With an emulator given, the test programs are
# registered too.
#
# cmake -DSOURCE_DIR=... -DWORK_DIR=... -DGENERATOR=... -DPYTHON=...
#       -DTOOLCHAIN=porter-toolchain.cmake -DTRIPLE=arm-linux-gnueabihf -DEMULATOR=qemu-arm
#       "-DELF=ELF32,little endian,ARM,vfp-args=VFP registers" [-DPPC32_DEFAULT_LONG_DOUBLE=ON]
#       -P porter_toolchain.cmake
cmake_minimum_required(VERSION 3.25)

set(toolchain ${SOURCE_DIR}/tests/${TOOLCHAIN})
set(build ${WORK_DIR}/no-emulator)
file(REMOVE_RECURSE ${WORK_DIR})

function(run)
  execute_process(COMMAND ${ARGN} COMMAND_ECHO STDOUT COMMAND_ERROR_IS_FATAL ANY)
endfunction()

execute_process(COMMAND ${CMAKE_COMMAND} -S ${SOURCE_DIR} -B ${build} -G ${GENERATOR}
                        -DCMAKE_TOOLCHAIN_FILE=${toolchain}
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
execute_process(COMMAND ${CMAKE_CTEST_COMMAND} -N WORKING_DIRECTORY ${build} OUTPUT_VARIABLE listed
                COMMAND_ERROR_IS_FATAL ANY)
string(REGEX MATCHALL "Test +#[0-9]+: [A-Za-z0-9_]+" registered "${listed}")
list(TRANSFORM registered REPLACE "Test +#[0-9]+: " "")
if(NOT registered STREQUAL "exported_symbols;tail_branches;call_targets")
  message(FATAL_ERROR "without an emulator, the registered tests are '${registered}',"
                      " not the checks of the built files (exported_symbols;tail_branches;call_targets)")
endif()
run(${CMAKE_CTEST_COMMAND} --output-on-failure --test-dir ${build})
run(${PYTHON} ${SOURCE_DIR}/tools/check_exports.py --readelf ${TRIPLE}-readelf --nm ${TRIPLE}-nm
    --shared ${build}/libldshim.so --static ${build}/libldshim.a --soname libldshim.so.1 "--elf=${ELF}")
run(${PYTHON} ${SOURCE_DIR}/tools/disassembly.py check-tail-branches
    --objdump ${TRIPLE}-objdump --readelf ${TRIPLE}-readelf ${build}/libldshim.so)

# Nor does a debug build turn a member into more than a tail call.
set(build ${WORK_DIR}/debug)
run(${CMAKE_COMMAND} -S ${SOURCE_DIR} -B ${build} -G ${GENERATOR} -DCMAKE_TOOLCHAIN_FILE=${toolchain}
    -DCMAKE_BUILD_TYPE=Debug)
run(${CMAKE_COMMAND} --build ${build})
run(${PYTHON} ${SOURCE_DIR}/tools/disassembly.py check-tail-branches
    --objdump ${TRIPLE}-objdump --readelf ${TRIPLE}-readelf ${build}/libldshim.so)

# With an emulator on the command line, the tests are there to run.
set(build ${WORK_DIR}/with-emulator)
run(${CMAKE_COMMAND} -S ${SOURCE_DIR} -B ${build} -G ${GENERATOR} -DCMAKE_TOOLCHAIN_FILE=${toolchain}
    "-DCMAKE_CROSSCOMPILING_EMULATOR=${EMULATOR}\;-L\;/usr/${TRIPLE}")
execute_process(COMMAND ${CMAKE_CTEST_COMMAND} -N WORKING_DIRECTORY ${build} OUTPUT_VARIABLE listed
                COMMAND_ERROR_IS_FATAL ANY)
if(NOT listed MATCHES "platform_test" OR NOT listed MATCHES "differential_check")
  message(FATAL_ERROR "with an emulator, the tests are not registered:\n${listed}")
endif()

# A bare 32-bit PowerPC toolchain file without -mlong-double-64 builds for
# the compiler's default, IBM's 128-bit long double: configure must say what
# that gives and how to get binary64, and the interface check, told the
# float ABI the target row expects, must refuse the result (with GCC, in the
# run that asks for it).
if(NOT PPC32_DEFAULT_LONG_DOUBLE)
  return()
endif()
set(build ${WORK_DIR}/ppc32-default-long-double)
file(WRITE ${WORK_DIR}/ppc32-toolchain.cmake
     "set(CMAKE_SYSTEM_NAME Linux)\nset(CMAKE_SYSTEM_PROCESSOR powerpc)\n"
     "set(CMAKE_C_COMPILER powerpc-linux-gnu-gcc)\nset(CMAKE_CXX_COMPILER powerpc-linux-gnu-g++)\n")
execute_process(COMMAND ${CMAKE_COMMAND} -S ${SOURCE_DIR} -B ${build} -G ${GENERATOR}
                        -DCMAKE_TOOLCHAIN_FILE=${WORK_DIR}/ppc32-toolchain.cmake -DLDSHIM_BUILD_TESTS=OFF
                OUTPUT_VARIABLE configure_output ERROR_VARIABLE configure_output COMMAND_ERROR_IS_FATAL ANY)
message("${configure_output}")
string(REGEX REPLACE "[ \n]+" " " configure_output "${configure_output}")
if(NOT configure_output MATCHES "long double is not binary64" OR NOT configure_output MATCHES "-mlong-double-64")
  message(FATAL_ERROR "a ppc32 build for 128-bit long double did not say what it gives and how to get binary64")
endif()
run(${CMAKE_COMMAND} --build ${build})
execute_process(COMMAND ${PYTHON} ${SOURCE_DIR}/tools/check_exports.py --readelf powerpc-linux-gnu-readelf
                        --nm powerpc-linux-gnu-nm --shared ${build}/libldshim.so --static ${build}/libldshim.a
                        --soname libldshim.so.1 "--elf=ELF32,big endian,PowerPC,power-abi-fp=hard float, 64-bit long double"
                OUTPUT_VARIABLE check_output ERROR_VARIABLE check_output RESULT_VARIABLE status)
message("${check_output}")
if(status EQUAL 0 OR NOT check_output MATCHES "128-bit IBM long double")
  message(FATAL_ERROR "the interface check passed a ppc32 library built for 128-bit long double")
endif()
