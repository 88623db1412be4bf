# SPDX-License-Identifier: MIT
# The library built, installed and used with the oldest CMake it supports,
# 3.16 (docs/testing.md, old_cmake), as a porter on such a system would.
# CMake 3.16.9 comes as a relocatable tarball in ../shared/cmake; without it
# the test says so and is skipped.
# Its own arguments, beside the target's (target_script.cmake): C_FLAGS, CXX_FLAGS.
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/target_script.cmake)

set(tarball ${SOURCE_DIR}/../shared/cmake/cmake-3.16.9-debian12-x86_64.tar.xz)
if(NOT EXISTS ${tarball})
  message("ldshim: no CMake 3.16.9 tarball at ${tarball}: the test is skipped")
  return()
endif()
file(REMOVE_RECURSE ${WORK_DIR})

file(ARCHIVE_EXTRACT INPUT ${tarball} DESTINATION ${WORK_DIR}/cmake-3.16)
file(GLOB old_cmake ${WORK_DIR}/cmake-3.16/bin/cmake ${WORK_DIR}/cmake-3.16/*/bin/cmake)
execute_process(COMMAND ${old_cmake} --version OUTPUT_VARIABLE version COMMAND_ERROR_IS_FATAL ANY)
if(NOT version MATCHES "cmake version 3\\.16\\.")
  message(FATAL_ERROR "${tarball} holds no CMake 3.16: ${old_cmake} says ${version}")
endif()

set(build ${WORK_DIR}/build)
set(staging ${WORK_DIR}/staging)
set(library_args -DCMAKE_INSTALL_PREFIX=/usr "-DCMAKE_C_FLAGS=${C_FLAGS}" "-DCMAKE_CXX_FLAGS=${CXX_FLAGS}"
    -DLDSHIM_C99_FUNCTIONS=${LDSHIM_C99_FUNCTIONS})

# A plain configure: the library alone, with a notice.
execute_process(COMMAND ${old_cmake} -S ${SOURCE_DIR} -B ${build} ${target_configure_args} ${library_args}
                COMMAND_ECHO STDOUT OUTPUT_VARIABLE output ERROR_VARIABLE output COMMAND_ERROR_IS_FATAL ANY)
message("${output}")
if(NOT output MATCHES "ldshim: the tests need CMake 3\\.25 or newer, and this is 3\\.16\\.[0-9]+: building the library alone")
  message(FATAL_ERROR "a plain configure with CMake 3.16 does not say that it builds the library alone")
endif()
# Asking for the tests stops, saying why.
execute_process(COMMAND ${old_cmake} -S ${SOURCE_DIR} -B ${WORK_DIR}/tests-asked ${target_configure_args}
                ${library_args} -DBUILD_TESTING=ON
                COMMAND_ECHO STDOUT OUTPUT_VARIABLE output ERROR_VARIABLE output RESULT_VARIABLE status)
message("${output}")
if(status EQUAL 0 OR NOT output MATCHES "ldshim: the tests need CMake 3\\.25 or newer")
  message(FATAL_ERROR "a configure with CMake 3.16 and -DBUILD_TESTING=ON does not stop for the tests")
endif()

# The package build: configured as packagers do, built and installed.
run(${old_cmake} -S ${SOURCE_DIR} -B ${build} ${target_configure_args} ${library_args} -DBUILD_TESTING=OFF)
run(${old_cmake} --build ${build})
run(${old_cmake} -E env DESTDIR=${staging} ${old_cmake} --install ${build})
file(GLOB_RECURSE config ${staging}/usr/*/ldshimConfig.cmake)
get_filename_component(package_dir ${config} DIRECTORY)
get_filename_component(libdir ${package_dir}/../.. ABSOLUTE)

# The example consumer, through that CMake's package: shared and static.
foreach(static OFF ON)
  set(consumer ${WORK_DIR}/consumer-static-${static})
  run(${old_cmake} -S ${SOURCE_DIR}/examples/consumer -B ${consumer} ${target_configure_args}
      -Dldshim_DIR=${package_dir} -DLDSHIM_USE_STATIC_LIBS=${static})
  run(${old_cmake} --build ${consumer})
  run_on_target(ignored ${consumer}/consumer ${libdir})
endforeach()

# The same library as this build's, and the same archive members.
file(GLOB library RELATIVE ${BUILD_DIR} ${BUILD_DIR}/libldshim.so.*.*.*)
expect_same_code(${build}/${library} ${BUILD_DIR}/${library} "${library} built with CMake 3.16 is not this build's")
# Under the other generator too, with the flags the library undoes in LDFLAGS.
set(other_build ${WORK_DIR}/build-other-generator)
run(${CMAKE_COMMAND} -E env "LDFLAGS=${fast_math_flags} ${symbolic_flags}" ${old_cmake} -S ${SOURCE_DIR} -B ${other_build}
    -G ${other_generator} ${target_toolchain_args} ${library_args} -DBUILD_TESTING=OFF)
run(${old_cmake} --build ${other_build} --target ldshim)
expect_same_code(${other_build}/${library} ${BUILD_DIR}/${library}
                 "${library} built with CMake 3.16 under ${other_generator} with ${fast_math_flags} ${symbolic_flags} in LDFLAGS is not this build's")
foreach(which old this)
  set(archive ${build}/libldshim.a)
  if(which STREQUAL "this")
    set(archive ${BUILD_DIR}/libldshim.a)
  endif()
  file(MAKE_DIRECTORY ${WORK_DIR}/${which}-members)
  execute_process(COMMAND ${AR} x ${archive} WORKING_DIRECTORY ${WORK_DIR}/${which}-members COMMAND_ERROR_IS_FATAL ANY)
  file(GLOB members_${which} RELATIVE ${WORK_DIR}/${which}-members ${WORK_DIR}/${which}-members/*)
endforeach()
if(NOT members_old STREQUAL members_this)
  message(FATAL_ERROR "the archive built with CMake 3.16 has the members ${members_old}, this build's ${members_this}")
endif()
foreach(member IN LISTS members_this)
  expect_same_code(${WORK_DIR}/old-members/${member} ${WORK_DIR}/this-members/${member}
                   "the archive's member ${member} built with CMake 3.16 is not this build's")
endforeach()
list(LENGTH members_this count)
message(STATUS "CMake 3.16 built ${library} and the archive's ${count} members as this build did")
