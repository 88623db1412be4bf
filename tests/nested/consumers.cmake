# SPDX-License-Identifier: MIT
# Builds and runs examples/consumer as a user would (docs/testing.md, "The tests"):
#   MODE=installed   against an install in a fresh prefix, through the CMake
#                    package and the README's pkg-config lines (shared and
#                    static each), with no flags of their own: the long-double
#                    format must come from the package;
#   MODE=subproject  vendored by a parent project, through add_subdirectory and
#                    FetchContent; only the library may be built.
# Its own argument, beside the target's (see target_script.cmake): MODE.
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/target_script.cmake)

set(consumer_dir ${SOURCE_DIR}/examples/consumer)
set(prefix ${WORK_DIR}/prefix)
set(libdir ${prefix}/${LIBDIR})
file(REMOVE_RECURSE ${WORK_DIR})

if(MODE STREQUAL "installed")
  run(${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${prefix})

  # A cross build finds packages only under the target's root, so it names
  # the package directory itself.
  set(find_ldshim -DCMAKE_PREFIX_PATH=${prefix})
  if(TOOLCHAIN_FILE)
    set(find_ldshim -Dldshim_DIR=${libdir}/cmake/ldshim)
  endif()

  # Through the CMake package: the shared library by default, the archive when asked.
  foreach(static OFF ON)
    set(build ${WORK_DIR}/cmake-static-${static})
    run(${CMAKE_COMMAND} -S ${consumer_dir} -B ${build} ${target_configure_args} ${find_ldshim}
        -DLDSHIM_USE_STATIC_LIBS=${static})
    run(${CMAKE_COMMAND} --build ${build})
    if(static)
      expect_needed(${build}/consumer libldshim.so.1 FALSE)
      # Linked by the C driver: the archive asks for no C++ runtime.
      expect_needed(${build}/consumer libstdc++.so.6 FALSE)
    else()
      expect_needed(${build}/consumer libldshim.so.1 TRUE)
    endif()
    run_on_target(ignored ${build}/consumer ${libdir})
  endforeach()

  # The README's two pkg-config lines (shared, static) as they stand but for the compiler,
  # pkg-config's path and file names; on the host with --as-needed, as distributions' (and Debian's
  # cross) compilers pass it: it drops a library named before the objects that use it.
  set(compiler_line ${target_c_compiler})
  if(NOT TOOLCHAIN_FILE)
    list(APPEND compiler_line -Wl,--as-needed)
  endif()
  set(environment PKG_CONFIG_PATH=${libdir}/pkgconfig PKG_CONFIG_LIBDIR=${libdir}/pkgconfig)
  file(STRINGS ${SOURCE_DIR}/README.md readme_commands REGEX "^    cc \\$\\(pkg-config ")
  list(LENGTH readme_commands count)
  if(NOT count EQUAL 2)
    message(FATAL_ERROR "README.md gives ${count} pkg-config command lines, not the two (shared, static) tested here")
  endif()
  foreach(readme_command IN LISTS readme_commands)
    string(STRIP "${readme_command}" command)
    set(static FALSE)
    set(program ${WORK_DIR}/consumer-pkg-config-shared)
    if(command MATCHES "libldshim\\.a")
      set(static TRUE)
      set(program ${WORK_DIR}/consumer-pkg-config-static)
    endif()
    # Each $(pkg-config ...) replaced by its output, split as sh splits it, the
    # line run without a shell; the prefix held whole (ldshim.pc writes it as it
    # is, and a build directory's may hold a space).
    string(REGEX MATCHALL "\\$\\(pkg-config [^)]*\\)" substitutions "${command}")
    set(index 0)
    foreach(substitution IN LISTS substitutions)
      string(REGEX REPLACE "^\\$\\(pkg-config (.*)\\)$" "\\1" pkg_config_args "${substitution}")
      separate_arguments(pkg_config_args UNIX_COMMAND "${pkg_config_args}")
      execute_process(COMMAND ${CMAKE_COMMAND} -E env ${environment} ${PKG_CONFIG} ${pkg_config_args}
                      OUTPUT_VARIABLE output_${index} OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
      string(REPLACE "${substitution}" "@${index}@" command "${command}")
      math(EXPR index "${index} + 1")
    endforeach()
    separate_arguments(words UNIX_COMMAND "${command}")
    set(line "")
    foreach(word IN LISTS words)
      if(word STREQUAL "cc")
        list(APPEND line ${compiler_line})
      elseif(word STREQUAL "app.c")
        list(APPEND line ${consumer_dir}/consumer.c)
      elseif(word STREQUAL "app")
        list(APPEND line ${program})
      elseif(word MATCHES "^@([0-9]+)@$")
        string(REPLACE "${prefix}" "@prefix@" flags "${output_${CMAKE_MATCH_1}}")
        separate_arguments(flags UNIX_COMMAND "${flags}")
        list(TRANSFORM flags REPLACE "@prefix@" "${prefix}")
        list(APPEND line ${flags})
      elseif(word MATCHES "^@([0-9]+)@(.*)$")
        list(APPEND line "${output_${CMAKE_MATCH_1}}${CMAKE_MATCH_2}")
      else()
        list(APPEND line ${word})
      endif()
    endforeach()
    run(${line})
    if(static)
      expect_needed(${program} libldshim.so.1 FALSE)
    else()
      expect_needed(${program} libldshim.so.1 TRUE)
    endif()
    run_on_target(ignored ${program} ${libdir})
  endforeach()

elseif(MODE STREQUAL "subproject")
  foreach(vendor add_subdirectory FetchContent)
    set(build ${WORK_DIR}/${vendor})
    run(${CMAKE_COMMAND} -S ${SOURCE_DIR}/tests/nested/subproject -B ${build} ${target_configure_args}
        -DLDSHIM_SOURCE_DIR=${SOURCE_DIR} -DVENDOR=${vendor})
    run(${CMAKE_COMMAND} --build ${build})
    # The parent's default build is the library and the consumer, nothing of
    # the library's own tests, tools or benchmark.
    file(GLOB_RECURSE built_programs ${build}/*_test ${build}/differential_check ${build}/forwarding_benchmark
         ${build}/hypot_accuracy ${build}/*gtest*)
    if(built_programs)
      message(FATAL_ERROR "the parent project built more than the library: ${built_programs}")
    endif()
    expect_needed(${build}/consumer/consumer libldshim.so.1 TRUE)
    if(vendor STREQUAL "FetchContent")
      run_on_target(ignored ${build}/consumer/consumer ${build}/_deps/ldshim-build)
    else()
      run_on_target(ignored ${build}/consumer/consumer ${build}/ldshim)
    endif()
  endforeach()

else()
  message(FATAL_ERROR "MODE must be installed or subproject, not '${MODE}'")
endif()
