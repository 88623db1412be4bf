# SPDX-License-Identifier: MIT
# The toolchain file of every 32-bit Linux target: Debian's cross compilers,
# the C library under /usr/<triple>, tests under qemu-user. Reads LDSHIM_TARGET
# (the row's preset name in cmake/targets.cmake; each cross preset sets it) and
# LDSHIM_COMPILER (gcc, the default; clang, in the clang-* presets; or
# clang-<version>). The row gives triple, processor, emulator and flags
# (docs/targets.md).
include(${CMAKE_CURRENT_LIST_DIR}/targets.cmake)

set(LDSHIM_TARGET "" CACHE STRING "The target: the name of its row in cmake/targets.cmake")
set(LDSHIM_COMPILER gcc CACHE STRING "gcc: Debian's <triple>-gcc and <triple>-g++; clang (or clang-<version>): clang and clang++ (of that version) for <triple>")
set_property(CACHE LDSHIM_COMPILER PROPERTY STRINGS gcc clang)
# try_compile projects read this file again and need the same choices.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES LDSHIM_TARGET LDSHIM_COMPILER)

if(NOT LDSHIM_TARGET)
  list(JOIN LDSHIM_TARGETS ", " known)
  message(FATAL_ERROR "cmake/linux-cross.cmake needs -DLDSHIM_TARGET=<row>, one of: ${known}")
endif()
ldshim_target_row(${LDSHIM_TARGET})
set(triple ${LDSHIM_ROW_TRIPLE})
set(emulator "${LDSHIM_ROW_EMULATOR}")
set(flags "${LDSHIM_ROW_FLAGS}")

set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR ${LDSHIM_ROW_PROCESSOR})
if(LDSHIM_COMPILER STREQUAL "gcc")
  set(CMAKE_C_COMPILER ${triple}-gcc)
  set(CMAKE_CXX_COMPILER ${triple}-g++)
elseif(LDSHIM_COMPILER MATCHES "^clang(-[0-9]+)?$")
  # Clang --target finds Debian's cross GCC: C and C++ libraries, <triple>-ld.
  # The other tools are those GNU binutils too (CMake would take the host's llvm-*).
  set(CMAKE_C_COMPILER ${LDSHIM_COMPILER})
  set(CMAKE_CXX_COMPILER clang++${CMAKE_MATCH_1})
  set(CMAKE_C_COMPILER_TARGET ${triple})
  set(CMAKE_CXX_COMPILER_TARGET ${triple})
  foreach(tool IN ITEMS ar ranlib nm objdump objcopy readelf strip)
    string(TOUPPER ${tool} variable)
    find_program(CMAKE_${variable} ${triple}-${tool})  # REQUIRED is CMake 3.18's
    if(NOT CMAKE_${variable})
      message(FATAL_ERROR "cmake/linux-cross.cmake: ${triple}-${tool} not found")
    endif()
  endforeach()
  # The row's Clang flags (PowerPC's secure PLT, long calls): the test programs need them too.
  string(STRIP "${flags} ${LDSHIM_ROW_CLANG_FLAGS}" flags)
else()
  message(FATAL_ERROR "LDSHIM_COMPILER is '${LDSHIM_COMPILER}'; it must be gcc, clang or clang-<version>")
endif()
set(CMAKE_C_FLAGS_INIT "${flags}")
set(CMAKE_CXX_FLAGS_INIT "${flags}")
# The row's ABI flags (long double, float ABI): configure stops where a given
# CMAKE_<LANG>_FLAGS drops them (cmake/probes.cmake).
set(LDSHIM_TOOLCHAIN_FLAGS "${LDSHIM_ROW_FLAGS}")

set(LDSHIM_TARGET_ROOT /usr/${triple} CACHE PATH "Target C library root (libraries and dynamic loader)")
if(emulator)
  separate_arguments(emulator UNIX_COMMAND "${emulator}")
  set(CMAKE_CROSSCOMPILING_EMULATOR ${emulator} -L ${LDSHIM_TARGET_ROOT})
endif()
set(CMAKE_FIND_ROOT_PATH ${LDSHIM_TARGET_ROOT})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
