# SPDX-License-Identifier: MIT
# A porter's own toolchain file for Clang, as plain as they come: Clang for
# the triple (its driver finds Debian's cross GCC installation and the
# target's C library under /usr/<triple>), the processor and the long-double
# format, no emulator, no binutils and none of this project's other flags
# (the library asks for the secure PLT and long calls itself).
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR powerpc)
set(CMAKE_C_COMPILER clang)
set(CMAKE_CXX_COMPILER clang++)
set(CMAKE_C_COMPILER_TARGET powerpc-linux-gnu)
set(CMAKE_CXX_COMPILER_TARGET powerpc-linux-gnu)
set(CMAKE_C_FLAGS_INIT -mlong-double-64)
set(CMAKE_CXX_FLAGS_INIT -mlong-double-64)
