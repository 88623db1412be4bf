# SPDX-License-Identifier: MIT
# The project's own tests as a Debian package build runs them (docs/testing.md,
# packaged_tests): Unix Makefiles, no build type, Debian's LTO and hardening
# flags (distribution_flags.cmake) with Ubuntu's -Wl,-Bsymbolic-functions,
# `make -jN test`. No tools, and no tests labelled nested, to keep it short.
# Its own arguments, beside the target's (target_script.cmake): EXTRA_FLAGS.
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/target_script.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/distribution_flags.cmake)

file(REMOVE_RECURSE ${WORK_DIR})
find_program(make NAMES gmake make REQUIRED)
# make's jobs: as many as CMAKE_BUILD_PARALLEL_LEVEL says, or as this
# process may run on (nproc, which honours taskset).
set(jobs $ENV{CMAKE_BUILD_PARALLEL_LEVEL})
if(NOT jobs)
  execute_process(COMMAND nproc OUTPUT_VARIABLE jobs OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
endif()

# Ubuntu's LDFLAGS: Debian's, with -Wl,-Bsymbolic-functions ahead.
distribution_environment(environment debian LDFLAGS "-Wl,-Bsymbolic-functions ${debian_LDFLAGS}")
message("${environment}")
set(build ${WORK_DIR}/build)
run(${CMAKE_COMMAND} -E env ${environment} ${CMAKE_COMMAND} -S ${SOURCE_DIR} -B ${build} -G "Unix Makefiles"
    ${target_toolchain_args} -DCMAKE_INSTALL_PREFIX=/usr -DCMAKE_BUILD_TYPE=None
    -DLDSHIM_C99_FUNCTIONS=${LDSHIM_C99_FUNCTIONS} -DLDSHIM_BUILD_TOOLS=OFF)
run(${CMAKE_COMMAND} -E env ${environment} ${make} -C ${build} -j${jobs})
run(${CMAKE_COMMAND} -E env ${environment} CTEST_OUTPUT_ON_FAILURE=1
    ${make} -C ${build} -j${jobs} test "ARGS+=-j${jobs}" "ARGS+=--label-exclude nested")
