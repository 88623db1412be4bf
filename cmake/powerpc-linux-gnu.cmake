# Cross toolchain for the target: 32-bit big-endian PowerPC, System V ELF,
# hardware floating point, long double as IEEE binary64. Uses Debian's
# g++-powerpc-linux-gnu and runs programs under qemu-ppc.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR powerpc)

set(LDSHIM_TARGET_TRIPLE powerpc-linux-gnu)
set(LDSHIM_TARGET_ROOT /usr/${LDSHIM_TARGET_TRIPLE}
    CACHE PATH "Target C library root (libraries and dynamic loader)")

set(CMAKE_C_COMPILER ${LDSHIM_TARGET_TRIPLE}-gcc)
set(CMAKE_CXX_COMPILER ${LDSHIM_TARGET_TRIPLE}-g++)
set(CMAKE_AR ${LDSHIM_TARGET_TRIPLE}-ar CACHE FILEPATH "")
set(CMAKE_NM ${LDSHIM_TARGET_TRIPLE}-nm CACHE FILEPATH "")
set(CMAKE_OBJDUMP ${LDSHIM_TARGET_TRIPLE}-objdump CACHE FILEPATH "")
set(CMAKE_READELF ${LDSHIM_TARGET_TRIPLE}-readelf CACHE FILEPATH "")

set(CMAKE_C_FLAGS_INIT "-mlong-double-64 -mhard-float")
set(CMAKE_CXX_FLAGS_INIT "-mlong-double-64 -mhard-float")

set(CMAKE_FIND_ROOT_PATH ${LDSHIM_TARGET_ROOT})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# The tests add the pre-POWER9 libm directory to the loader's path (see the
# top-level CMakeLists.txt), so the emulator is completed there.
set(LDSHIM_QEMU qemu-ppc)
