# SPDX-License-Identifier: MIT
# A porter's plain toolchain file for Clang: Clang for the triple (it finds
# Debian's cross GCC and /usr/<triple>), processor and long double; no emulator,
# binutils or other flags (the library asks for the secure PLT and long calls).
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR powerpc)
set(CMAKE_C_COMPILER clang)
set(CMAKE_CXX_COMPILER clang++)
set(CMAKE_C_COMPILER_TARGET powerpc-linux-gnu)
set(CMAKE_CXX_COMPILER_TARGET powerpc-linux-gnu)
set(CMAKE_C_FLAGS_INIT -mlong-double-64)
set(CMAKE_CXX_FLAGS_INIT -mlong-double-64)
