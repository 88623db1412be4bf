# SPDX-License-Identifier: MIT
# The project's own tests as a distribution's package build runs them
# (debhelper's dh_auto_configure, dh_auto_build and dh_auto_test): configured
# for this build's target with the Unix Makefiles generator,
# -DCMAKE_BUILD_TYPE=None and Debian's flags with LTO and all hardening in
# CFLAGS, CXXFLAGS and LDFLAGS (distribution_flags.cmake), LDFLAGS with
# Ubuntu's -Wl,-Bsymbolic-functions ahead; built with make -jN, and
# tested with `make -jN test` in the same environment. Every check of the
# built files and the test programs these flags could break must pass, as
# they are: those that call the members GNU ld's LTO defect binds to libc
# (forwarding_test, platform_test, differential_check;
# docs/toolchain-defects.md), the one whose program defines members the
# library must call (interposition_test, against -Bsymbolic-functions), and
# the one with a library built for the other long double
# (mixed_process_test). To keep it short, only those are built (make names
# them, where dh_auto_build builds all), and the tests that build projects
# of their own (labelled nested) are not run.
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
set(programs forwarding_test platform_test differential_check interposition_test mixed_process_test)
run(${CMAKE_COMMAND} -E env ${environment} ${make} -C ${build} -j${jobs} ldshim ldshim_static ${programs})
set(unbuilt magnitude_test threads_test)  # the other test programs
list(JOIN unbuilt "|" unbuilt)
run(${CMAKE_COMMAND} -E env ${environment} CTEST_OUTPUT_ON_FAILURE=1
    ${make} -C ${build} -j${jobs} test "ARGS+=-j${jobs}" "ARGS+=--label-exclude nested"
    "ARGS+=--exclude-regex '^(${unbuilt})$$'")
