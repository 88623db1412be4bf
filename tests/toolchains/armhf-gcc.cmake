# SPDX-License-Identifier: MIT
# A porter's own toolchain file, as plain as they come: the compilers and the
# processor, no emulator, flags or anything else of this project's.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR arm)
set(CMAKE_C_COMPILER arm-linux-gnueabihf-gcc)
set(CMAKE_CXX_COMPILER arm-linux-gnueabihf-g++)
