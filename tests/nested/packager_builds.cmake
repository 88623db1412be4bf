# SPDX-License-Identifier: MIT
# The library built as distributions build packages (docs/testing.md,
# packager_builds; the flag sets: distribution_flags.cmake). Each result runs
# exported_symbols, tail_branches (where this build registers it),
# call_targets, and this build's interposition_test and forwarding_test with
# the packager's library first on the loader's path, as the loader confirms.
# BOTH_GENERATORS: Ubuntu's build under the other generator too, the same bytes.
# FAST_MATH: this build's type with the flags the library undoes, giving this
#   build's libraries (expect_same_code), and a program built with the row's
#   TEST_FLAGS (SSE on i686, where crtfastmath.o would flush) keeps subnormals;
#   with ROW_FLAGS, a CMAKE_CXX_FLAGS without them must stop configure.
# Its own arguments, beside the target's (target_script.cmake; the target from
# TARGET_TRIPLE): TAIL_BRANCHES=ON|OFF, EXTRA_FLAGS, [FAST_MATH=ON, BUILD_TYPE,
# TEST_FLAGS, [ROW_FLAGS]], BOTH_GENERATORS=ON|OFF.
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/target_script.cmake)

file(REMOVE_RECURSE ${WORK_DIR})

# package_build(<build directory> <generator> <NAME=value>... <-Dconfigure argument>...):
# the library configured with the environment settings given and built, as a
# package build does (the environment's CFLAGS, CXXFLAGS and LDFLAGS are
# the packager's).
function(package_build build generator)
  set(environment "")
  set(arguments "")
  foreach(argument IN LISTS ARGN)
    if(argument MATCHES "^-" OR arguments)
      list(APPEND arguments "${argument}")
    else()
      list(APPEND environment "${argument}")
    endif()
  endforeach()
  run(${CMAKE_COMMAND} -E env ${environment} ${CMAKE_COMMAND} -S ${SOURCE_DIR} -B ${build} -G ${generator}
      ${target_toolchain_args} -DLDSHIM_BUILD_TESTS=OFF -DLDSHIM_C99_FUNCTIONS=${LDSHIM_C99_FUNCTIONS} ${arguments})
  run(${CMAKE_COMMAND} --build ${build} --target ldshim ldshim_static)
endfunction()
string(MAKE_C_IDENTIFIER "${other_generator}" other_generator_name)

include(${CMAKE_CURRENT_LIST_DIR}/../checks/commands.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/distribution_flags.cmake)

foreach(distribution debian ubuntu fedora yocto)
  message("=== ${distribution} ===")
  set(build ${WORK_DIR}/${distribution})
  distribution_environment(environment ${distribution})
  message("${environment}")
  package_build(${build} ${GENERATOR} ${environment} -DCMAKE_BUILD_TYPE=None)
  if(BOTH_GENERATORS AND distribution STREQUAL "ubuntu")
    package_build(${build}-${other_generator_name} ${other_generator} ${environment} -DCMAKE_BUILD_TYPE=None)
    foreach(file libldshim.so.1.0.0 libldshim.a)
      expect_same_code(${build}/${file} ${build}-${other_generator_name}/${file}
                       "${file} built with ${distribution}'s flags differs between ${GENERATOR} and ${other_generator}")
      message("${file} built with ${distribution}'s flags: the same under ${GENERATOR} and ${other_generator}")
    endforeach()
  endif()

  set(LDSHIM_CHECK_BUILD ${build})
  ldshim_exported_symbols_check(command ${build}/libldshim.so ${build}/libldshim.a libldshim.so.1 "${EXPECTED_ELF}")
  run(${command})
  if(TAIL_BRANCHES)
    ldshim_tail_branches_check(command ${build}/libldshim.so)
    run(${command})
  endif()
  ldshim_call_targets_check(command ${build}/libldshim.so)
  run(${command})

  # The loader must take the packager's library, not this build's.
  run_on_target(trace ${BUILD_DIR}/tests/interposition_test ${build} LD_TRACE_LOADED_OBJECTS=1)
  if(NOT trace MATCHES "libldshim\\.so\\.1 => ${build}/libldshim\\.so\\.1")
    message(FATAL_ERROR "the loader did not take ${build}/libldshim.so.1")
  endif()
  foreach(test interposition_test forwarding_test)
    run_on_target(ignored ${BUILD_DIR}/tests/${test} ${build})
  endforeach()
endforeach()

if(NOT FAST_MATH)
  return()
endif()

message("=== fast-math ===")
set(undone "${fast_math_flags} ${symbolic_flags}")
set(build ${WORK_DIR}/fast-math)
set(compile "CFLAGS=${undone} ${EXTRA_FLAGS}" "CXXFLAGS=${undone} ${EXTRA_FLAGS}")
package_build(${build} ${GENERATOR} ${compile} "LDFLAGS=${undone}" -DCMAKE_BUILD_TYPE=${BUILD_TYPE})
set(builds ${build})
if(BOTH_GENERATORS)
  package_build(${build}-${other_generator_name} ${other_generator} ${compile} -DCMAKE_BUILD_TYPE=${BUILD_TYPE}
                "-DCMAKE_SHARED_LINKER_FLAGS=${undone}")
  list(APPEND builds ${build}-${other_generator_name})
endif()
foreach(directory IN LISTS builds)
  foreach(file libldshim.so.1.0.0 libldshim.a)
    expect_same_code(${BUILD_DIR}/${file} ${directory}/${file}
                     "${directory}/${file}, built with ${undone}, differs from this build's")
    message("${directory}/${file}: this build's, but for the debug information and the build ID")
  endforeach()
endforeach()

file(WRITE ${WORK_DIR}/keeps_subnormals.c [=[
#include <stdio.h>
long double sinl(long double);
volatile long double zero = 0;
volatile double smallest_normal = 0x1p-1022, half = 0.5;
int main(void) {
  if (sinl(zero) != 0) { /* through the library, which the loader must load */
    return 2;
  }
  if (smallest_normal * half == 0) {
    puts("0x1p-1022 * 0.5 is 0: loading the library turned flush-to-zero on");
    return 1;
  }
  puts("0x1p-1022 * 0.5 is subnormal");
  return 0;
}
]=])
separate_arguments(program_flags UNIX_COMMAND "${EXTRA_FLAGS} ${TEST_FLAGS}")
run(${target_c_compiler} ${program_flags} ${WORK_DIR}/keeps_subnormals.c -o ${WORK_DIR}/keeps_subnormals
    -L${build} -lldshim -lm)
run_on_target(trace ${WORK_DIR}/keeps_subnormals ${build} LD_TRACE_LOADED_OBJECTS=1)
if(NOT trace MATCHES "libldshim\\.so\\.1 => ${build}/libldshim\\.so\\.1")
  message(FATAL_ERROR "the loader did not take ${build}/libldshim.so.1")
endif()
run_on_target(ignored ${WORK_DIR}/keeps_subnormals ${build})

if(ROW_FLAGS)
  execute_process(COMMAND ${CMAKE_COMMAND} -S ${SOURCE_DIR} -B ${WORK_DIR}/without-row-flags ${target_configure_args}
                          -DCMAKE_C_FLAGS=-O2 -DCMAKE_CXX_FLAGS=-O2 -DLDSHIM_BUILD_TESTS=OFF
                  OUTPUT_VARIABLE output ERROR_VARIABLE output RESULT_VARIABLE status)
  string(REGEX REPLACE "[ \n]+" " " output "${output}")
  separate_arguments(row_flags UNIX_COMMAND "${ROW_FLAGS}")
  list(GET row_flags 0 first)
  if(status EQUAL 0 OR NOT output MATCHES "lacks ${first}")
    message(FATAL_ERROR "configure with CMAKE_CXX_FLAGS=-O2 did not stop naming ${first}, of the row's ${ROW_FLAGS}:\n${output}")
  endif()
  message("configure with CMAKE_CXX_FLAGS=-O2 stopped, naming ${first}")
endif()
