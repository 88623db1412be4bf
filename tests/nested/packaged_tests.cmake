# SPDX-License-Identifier: MIT
# The project's own tests as a distribution's package build runs them
# (debhelper's dh_auto_configure, dh_auto_build and dh_auto_test): configured
# for this build's target with the Unix Makefiles generator,
# -DCMAKE_BUILD_TYPE=None and Debian's flags with LTO and all hardening in
# CFLAGS, CXXFLAGS and LDFLAGS (distribution_flags.cmake), LDFLAGS with
# Ubuntu's -Wl,-Bsymbolic-functions ahead; built with make -jN, and
# tested with `make -jN test` in the same environment. Every check of the
# built files and every test program must pass, as they are (GNU ld's LTO
# defect would bind forwarding_test's, platform_test's and
# differential_check's frexpl, ldexpl and modfl to libc's, were the library
# not linked kept needed: docs/toolchain-defects.md). To keep it short, the
# tools are not built, and the tests that build projects of their own
# (labelled nested) are not run.
#
# Its own arguments, beside the target's (see target_script.cmake): EXTRA_FLAGS.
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
