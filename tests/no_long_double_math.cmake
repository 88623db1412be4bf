# The library on a platform whose C library has no long-double math, as the
# library is meant for: its <math.h> (no_long_double_math/include, given to
# the compiler with -isystem) declares the double functions and none of the
# long-double ones. Configured, built and installed there, the library adds
# declarations to its include flags, so that callers that include <math.h>
# build with -Werror=implicit-function-declaration -fno-builtin (C) and as C++,
# through the CMake package and through pkg-config, and get the platform's
# results from the library. On the real platform (this build), the flags add
# no declarations and change no call's target.
#
# cmake -DWORK_DIR=... -DC_FLAGS=... -DCXX_FLAGS=... -DPKG_CONFIG=... -DNM=...
#       -DLDSHIM_C99_FUNCTIONS=ON|OFF (as this build; the callers learn it
#       from the CMake package and from ldshim.pc)
#       and the target's arguments
#       (see target_script.cmake) -P no_long_double_math.cmake
cmake_minimum_required(VERSION 3.25)

set(fixture ${CMAKE_CURRENT_LIST_DIR}/no_long_double_math)
set(prefix ${WORK_DIR}/prefix)
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})
include(${CMAKE_CURRENT_LIST_DIR}/target_script.cmake)

set(platform_flag "-isystem ${fixture}/include")
run(${CMAKE_COMMAND} -S ${SOURCE_DIR} -B ${WORK_DIR}/library ${target_configure_args} -DLDSHIM_BUILD_TESTS=OFF
    "-DCMAKE_C_FLAGS=${C_FLAGS} ${platform_flag}" "-DCMAKE_CXX_FLAGS=${CXX_FLAGS} ${platform_flag}"
    -DCMAKE_INSTALL_PREFIX=${prefix} -DCMAKE_INSTALL_LIBDIR=lib -DLDSHIM_C99_FUNCTIONS=${LDSHIM_C99_FUNCTIONS})
run(${CMAKE_COMMAND} --build ${WORK_DIR}/library)
run(${CMAKE_COMMAND} --install ${WORK_DIR}/library)
if(NOT EXISTS ${prefix}/include/ldshim/math.h)
  message(FATAL_ERROR "the library installed no declarations for a <math.h> that has none")
endif()

# Through the CMake package: C and C++.
set(callers ${WORK_DIR}/callers)
run(${CMAKE_COMMAND} -S ${fixture} -B ${callers} ${target_configure_args} -Dldshim_DIR=${prefix}/lib/cmake/ldshim
    "-DCMAKE_C_FLAGS=${C_FLAGS} ${platform_flag}" "-DCMAKE_CXX_FLAGS=${CXX_FLAGS} ${platform_flag}")
run(${CMAKE_COMMAND} --build ${callers})
run_on_target(ignored ${callers}/caller_c ${prefix}/lib)
run_on_target(ignored ${callers}/caller_cpp ${prefix}/lib)

# ldshim's pkg-config flags (--cflags, --libs) from the ldshim.pc in `directory`.
function(pkg_config_flags output directory)
  execute_process(COMMAND ${CMAKE_COMMAND} -E env PKG_CONFIG_PATH=${directory} PKG_CONFIG_LIBDIR=${directory}
                          ${PKG_CONFIG} ${ARGN} ldshim
                  OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
  separate_arguments(flags UNIX_COMMAND "${flags}")
  set(${output} ${flags} PARENT_SCOPE)
endfunction()

# Through pkg-config, from a makefile's command line.
pkg_config_flags(pc_flags ${prefix}/lib/pkgconfig --cflags --libs)
pkg_config_flags(c99_functions ${prefix}/lib/pkgconfig --variable=c99_functions)
set(c99_flag "")
if(c99_functions STREQUAL "yes")
  set(c99_flag -DLDSHIM_C99_FUNCTIONS)
endif()
run(${target_c_compiler} -isystem ${fixture}/include -Werror=implicit-function-declaration -fno-builtin
    -I${SOURCE_DIR}/cmake ${c99_flag} ${fixture}/caller.c -o ${WORK_DIR}/caller-pkg-config ${pc_flags} -lm -ldl)
run_on_target(ignored ${WORK_DIR}/caller-pkg-config ${prefix}/lib)

# The real platform: no declarations in this build, and the library's flags
# change nothing the caller's object refers to.
if(EXISTS ${BUILD_DIR}/declarations)
  message(FATAL_ERROR "this platform's <math.h> declares every entry point, yet the build added declarations")
endif()
# The names the caller's object refers to, compiled with `name` and the flags given.
function(caller_references output name)
  set(object ${WORK_DIR}/caller-real-${name}.o)
  run(${target_c_compiler} -fno-builtin -I${SOURCE_DIR}/cmake ${c99_flag} -c ${fixture}/caller.c -o ${object} ${ARGN})
  execute_process(COMMAND ${NM} --undefined-only ${object} OUTPUT_VARIABLE undefined COMMAND_ERROR_IS_FATAL ANY)
  set(${output} "${undefined}" PARENT_SCOPE)
endfunction()
pkg_config_flags(real_flags ${BUILD_DIR} --cflags)
caller_references(without plain)
caller_references(with with-flags ${real_flags})
if(NOT without STREQUAL with)
  message(FATAL_ERROR "the library's flags (${real_flags}) change the caller's references:\n${without}\nagainst\n${with}")
endif()
message(STATUS "on this platform the library's flags (${real_flags}) change no reference of the caller")
