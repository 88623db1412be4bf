# SPDX-License-Identifier: MIT
# The library configured with Buildroot's and Yocto's CMake lines as they stand
# (with this build's toolchain), shared and static-only (-DBUILD_SHARED_LIBS=OFF:
# the archive alone, and ldshim::ldshim the archive), installed with DESTDIR,
# and the example consumer built from the staging root through the CMake package
# and through pkg-config with that root as its sysroot.
#
# Its own arguments, beside the target's (see target_script.cmake): C_FLAGS, CXX_FLAGS.
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/target_script.cmake)

file(REMOVE_RECURSE ${WORK_DIR})

# Buildroot's CMake package infrastructure (package/pkg-cmake.mk), less its
# toolchain file, which target_configure_args gives.
set(buildroot_line -DCMAKE_INSTALL_PREFIX=/usr -DCMAKE_BUILD_TYPE=Release -DBUILD_DOC=OFF -DBUILD_DOCS=OFF
    -DBUILD_EXAMPLE=OFF -DBUILD_EXAMPLES=OFF -DBUILD_TEST=OFF -DBUILD_TESTS=OFF -DBUILD_TESTING=OFF)
# Yocto's cmake class (meta/classes-recipe/cmake.bbclass), and a recipe's usual -DBUILD_TESTING=OFF.
set(yocto_line -DCMAKE_INSTALL_PREFIX=/usr -DCMAKE_INSTALL_BINDIR=bin -DCMAKE_INSTALL_SBINDIR=sbin
    -DCMAKE_INSTALL_LIBEXECDIR=libexec -DCMAKE_INSTALL_SYSCONFDIR=/etc -DCMAKE_INSTALL_SHAREDSTATEDIR=com
    -DCMAKE_INSTALL_LOCALSTATEDIR=/var -DCMAKE_INSTALL_LIBDIR=lib -DCMAKE_INSTALL_INCLUDEDIR=include
    -DCMAKE_INSTALL_DATAROOTDIR=share -DLIB_SUFFIX= -DCMAKE_INSTALL_SO_NO_EXE=0 -DCMAKE_NO_SYSTEM_FROM_IMPORTED=1
    -DCMAKE_EXPORT_NO_PACKAGE_REGISTRY=ON -DFETCHCONTENT_FULLY_DISCONNECTED=ON -DBUILD_TESTING=OFF)

foreach(system buildroot-shared buildroot-static yocto-shared yocto-static)
  message("=== ${system} ===")
  string(REGEX MATCH "^[a-z]+" packager ${system})
  set(shared ON)
  if(system MATCHES "static$")
    set(shared OFF)
  endif()
  set(build ${WORK_DIR}/${system})
  set(staging ${WORK_DIR}/${system}-staging)
  set(line ${${packager}_line})
  if(packager STREQUAL "buildroot" OR NOT shared)
    list(APPEND line -DBUILD_SHARED_LIBS=${shared})
  endif()
  # This build's flags, which a packager's toolchain file would carry.
  run(${CMAKE_COMMAND} -S ${SOURCE_DIR} -B ${build} ${target_configure_args} ${line}
      "-DCMAKE_C_FLAGS=${C_FLAGS}" "-DCMAKE_CXX_FLAGS=${CXX_FLAGS}")
  run(${CMAKE_COMMAND} --build ${build})
  run(${CMAKE_COMMAND} -E env DESTDIR=${staging} ${CMAKE_COMMAND} --install ${build})
  # The library directory (GNUInstallDirs' choice for Buildroot's line on a multiarch host).
  file(GLOB_RECURSE config ${staging}/ldshimConfig.cmake)
  cmake_path(GET config PARENT_PATH package_dir)
  cmake_path(GET package_dir PARENT_PATH libdir)
  cmake_path(GET libdir PARENT_PATH libdir)
  if(NOT shared AND (EXISTS ${libdir}/libldshim.so OR NOT EXISTS ${libdir}/libldshim.a))
    message(FATAL_ERROR "a static-only build must install libldshim.a alone")
  endif()

  set(consumer ${WORK_DIR}/${system}-consumer)
  run(${CMAKE_COMMAND} -S ${SOURCE_DIR}/examples/consumer -B ${consumer} ${target_configure_args}
      -Dldshim_DIR=${package_dir})
  run(${CMAKE_COMMAND} --build ${consumer})
  expect_needed(${consumer}/consumer libldshim.so.1 ${shared})
  run_on_target(ignored ${consumer}/consumer ${libdir})

  execute_process(COMMAND ${CMAKE_COMMAND} -E env PKG_CONFIG_SYSROOT_DIR=${staging}
                          PKG_CONFIG_LIBDIR=${libdir}/pkgconfig ${PKG_CONFIG} --cflags --libs --static ldshim
                  OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
  separate_arguments(flags UNIX_COMMAND "${flags}")
  run(${target_c_compiler} -fno-builtin ${SOURCE_DIR}/examples/consumer/consumer.c -o ${consumer}/consumer-pkg-config ${flags})
  expect_needed(${consumer}/consumer-pkg-config libldshim.so.1 ${shared})
  run_on_target(ignored ${consumer}/consumer-pkg-config ${libdir})
endforeach()
