# SPDX-License-Identifier: MIT
# A porter's bare-metal toolchain file: Debian's gcc-arm-none-eabi and
# libnewlib-arm-none-eabi, no C++ library; a Generic system, no shared libraries.
set(CMAKE_SYSTEM_NAME Generic)
set(CMAKE_SYSTEM_PROCESSOR arm)
set(CMAKE_C_COMPILER arm-none-eabi-gcc)
set(CMAKE_CXX_COMPILER arm-none-eabi-g++)
# The board's processor: GCC's default, ARMv4T, has no tail call to another
# function (a branch cannot switch to Thumb).
set(CMAKE_C_FLAGS_INIT "-mcpu=cortex-m3 -mthumb")
set(CMAKE_CXX_FLAGS_INIT "-mcpu=cortex-m3 -mthumb")
# A program links with newlib's stubs for the system calls a board would
# supply; CMake's own compiler checks build a library, not a program.
set(CMAKE_EXE_LINKER_FLAGS_INIT "--specs=nosys.specs")
set(CMAKE_TRY_COMPILE_TARGET_TYPE STATIC_LIBRARY)
