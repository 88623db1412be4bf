# SPDX-License-Identifier: MIT
# Every option and cache variable a user may set, each with its one line, as
# docs/packaging.md, "The options", lists them (tools/check_options.py).
# Reads BUILD_SHARED_LIBS, BUILD_TESTING and CMAKE_BUILD_TYPE (CMake's own).
# Defines the options below, LDSHIM_IS_TOP_LEVEL, LDSHIM_PLATFORM_HAS_SHARED_LIBS,
# LDSHIM_BUILD_SHARED, and the compile options and definitions of
# LDSHIM_SANITIZE and LDSHIM_C99_FUNCTIONS, for everything built after it.
#
# Declared where they are read, and documented here:
#   BUILD_SHARED_LIBS      OFF: the static archive alone (CMake's own; below)
#   BUILD_TESTING          CTest's; decides LDSHIM_BUILD_TESTS where that is not given (below)
#   CMAKE_BUILD_TYPE       RelWithDebInfo where not given (below)
# In cmake/linux-cross.cmake, the toolchain file, which reads them before project():
#   LDSHIM_TARGET          the target: the name of its row in cmake/targets.cmake
#   LDSHIM_COMPILER        gcc (the default), clang or clang-<version>
#   LDSHIM_TARGET_ROOT     the target's C library root, /usr/<triple> by default
# In tests/CMakeLists.txt and tools/CMakeLists.txt, the programs and libraries
# found for the tests and tools, each taken as given with -D:
#   LDSHIM_PYTHON          a Python 3 that can import elftools (pyelftools)
#   LDSHIM_ABIDW, LDSHIM_ABIDIFF   libabigail's tools, for the abi test
#   LDSHIM_PKG_CONFIG, LDSHIM_DPKG_BUILDFLAGS, LDSHIM_ARMHF_CXX, LDSHIM_PPC32_CXX,
#   LDSHIM_ARM_NONE_EABI_CXX   what some tests need (NEEDS and REQUIRES)
#   LDSHIM_READELF_FOR_TARGET, LDSHIM_OBJDUMP_FOR_TARGET, LDSHIM_NM_FOR_TARGET
#                          the GNU binutils for the triple Clang is told
#   LDSHIM_TARGET_LIBM     the target's libm.so.6, under Clang (pre_power9_libm rows)
#   LDSHIM_MPFR_LIBRARY, LDSHIM_MPFR_INCLUDE_DIR   MPFR, for tools/hypot_accuracy

# PROJECT_IS_TOP_LEVEL, before CMake 3.21 has it.
set(LDSHIM_IS_TOP_LEVEL OFF)
if(CMAKE_SOURCE_DIR STREQUAL PROJECT_SOURCE_DIR)
  set(LDSHIM_IS_TOP_LEVEL ON)
endif()

# The archive alone with BUILD_SHARED_LIBS OFF or without shared libraries (on bare metal's Generic
# system the shared target would be a second libldshim.a); else both (one compile more, PIC anyway).
get_property(LDSHIM_PLATFORM_HAS_SHARED_LIBS GLOBAL PROPERTY TARGET_SUPPORTS_SHARED_LIBS)
set(LDSHIM_BUILD_SHARED ON)
if((DEFINED BUILD_SHARED_LIBS AND NOT BUILD_SHARED_LIBS) OR NOT LDSHIM_PLATFORM_HAS_SHARED_LIBS)
  set(LDSHIM_BUILD_SHARED OFF)
endif()
if(NOT LDSHIM_PLATFORM_HAS_SHARED_LIBS)
  message(STATUS "ldshim: ${CMAKE_SYSTEM_NAME} has no shared libraries: building the static archive alone")
endif()

# Unless given, CTest's BUILD_TESTING in a top-level build (docs/packaging.md, "A package build");
# off without shared libraries (no program loader for the tests) unless asked for.
set(LDSHIM_BUILD_TESTS_DEFAULT ${LDSHIM_IS_TOP_LEVEL})
if(NOT LDSHIM_PLATFORM_HAS_SHARED_LIBS)
  set(LDSHIM_BUILD_TESTS_DEFAULT OFF)
endif()
if(LDSHIM_IS_TOP_LEVEL AND DEFINED BUILD_TESTING)
  set(LDSHIM_BUILD_TESTS_DEFAULT ${BUILD_TESTING})
endif()
# The tests need CMake 3.25: an older one builds the library alone, or stops if they are asked for.
set(LDSHIM_TESTS_CMAKE_VERSION 3.25)
if(CMAKE_VERSION VERSION_LESS LDSHIM_TESTS_CMAKE_VERSION AND LDSHIM_BUILD_TESTS_DEFAULT
   AND NOT DEFINED BUILD_TESTING AND NOT DEFINED LDSHIM_BUILD_TESTS)
  set(LDSHIM_BUILD_TESTS_DEFAULT OFF)
  message(STATUS "ldshim: the tests need CMake ${LDSHIM_TESTS_CMAKE_VERSION} or newer, and this is "
                 "${CMAKE_VERSION}: building the library alone")
endif()
option(LDSHIM_BUILD_TESTS "Build the tests" ${LDSHIM_BUILD_TESTS_DEFAULT})
if(LDSHIM_BUILD_TESTS AND CMAKE_VERSION VERSION_LESS LDSHIM_TESTS_CMAKE_VERSION)
  message(FATAL_ERROR "ldshim: the tests need CMake ${LDSHIM_TESTS_CMAKE_VERSION} or newer, and this is "
                      "${CMAKE_VERSION}: configure with -DBUILD_TESTING=OFF (or -DLDSHIM_BUILD_TESTS=OFF) "
                      "to build the library alone")
endif()
# The tools and benchmark need more of the target's C and C++ libraries than the library does.
option(LDSHIM_BUILD_TOOLS "Build the tools and the benchmark" ${LDSHIM_BUILD_TESTS})
if((LDSHIM_BUILD_TESTS OR LDSHIM_BUILD_TOOLS) AND NOT LDSHIM_BUILD_SHARED)
  set(reason "-DBUILD_SHARED_LIBS=OFF leaves out")
  if(NOT LDSHIM_PLATFORM_HAS_SHARED_LIBS)
    set(reason "this platform (CMAKE_SYSTEM_NAME ${CMAKE_SYSTEM_NAME}) does not have")
  endif()
  message(FATAL_ERROR "ldshim: the tests and tools need the shared library, which ${reason}; "
                      "configure a static-only build with -DBUILD_TESTING=OFF (or -DLDSHIM_BUILD_TESTS=OFF)")
endif()

# A plain configure line (porters', build systems') gets an optimised build, not CMake's empty type.
if(LDSHIM_IS_TOP_LEVEL AND NOT CMAKE_BUILD_TYPE AND NOT CMAKE_CONFIGURATION_TYPES)
  set(CMAKE_BUILD_TYPE RelWithDebInfo CACHE STRING "Build type" FORCE)
endif()

# Sanitizers for everything this project builds, the library included.
set(LDSHIM_SANITIZE "" CACHE STRING "Sanitizers to build everything with, e.g. address,undefined or thread")
if(LDSHIM_SANITIZE)
  add_compile_options(-fsanitize=${LDSHIM_SANITIZE} -fno-sanitize-recover=all -fno-omit-frame-pointer)
  add_link_options(-fsanitize=${LDSHIM_SANITIZE})
  add_compile_definitions(LDSHIM_SANITIZED)
endif()
# C99's other long-double functions (cmake/c99_entry_points.def), for programs
# that call more than the 23: in a version of their own, LDSHIM_C99_1.
option(LDSHIM_C99_FUNCTIONS "Also export the rest of C99's long-double functions (acoshl to truncl)" OFF)
if(LDSHIM_C99_FUNCTIONS)
  add_compile_definitions(LDSHIM_C99_FUNCTIONS=1)  # for the source, the tests and the tools
endif()
# A subproject's consumers link the shared library through ldshim::ldshim
# unless they ask for the archive (as the installed package's do).
option(LDSHIM_USE_STATIC_LIBS "ldshim::ldshim is the static archive rather than the shared library" OFF)

# For the tests: the built library's ELF header, in the target table's form; empty: the row's.
set(LDSHIM_EXPECTED_ELF "" CACHE STRING "What the built library's ELF header must say (see cmake/targets.cmake)")
# Debian's googletest source, built with this project's compiler and flags (the target's, -mlong-double-64).
set(LDSHIM_GTEST_SOURCE_DIR /usr/src/googletest CACHE PATH "GoogleTest source tree")
