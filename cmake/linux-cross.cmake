# The cross toolchain for every 32-bit Linux target this project is built and
# tested for: Debian's cross compilers, the target's C library under
# /usr/<triple>, and the tests run under qemu-user. Pick the target with
# -DLDSHIM_TARGET=<triple> (each cross preset does), and the compiler with
# -DLDSHIM_COMPILER=gcc (the default), clang (the clang-* presets) or
# clang-<version>. To add a target, add its row to the table below and a
# preset that names it; see docs/targets.md.
#
# Each row: triple, CMAKE_SYSTEM_PROCESSOR, the qemu-user emulator with any
# options it needs (a CPU model; -L and the target root are added below),
# compiler flags that differ from the compiler's defaults, and what the built library's ELF
# header must say, which the interface test checks (tests/checks/
# check_exports.py reads it through pyelftools). That last column is
# CLASS,DATA,MACHINE[,FACT...]: the class and data encoding as pyelftools
# names them (ELFCLASS32; ELFDATA2MSB for big-endian, ELFDATA2LSB for
# little-endian), the machine as an EM_* name from pyelftools or its number
# (EM_ARC_COMPACT2 or 195), and where the ABI has variants one or more facts:
#   e_flags&MASK=VALUE         the header's flags under MASK, e.g. the MIPS
#                              ABI field (0xf000) is o32 (0x1000) and its
#                              architecture field (0xf0000000) mips32r6
#                              (0x90000000), the PA-RISC architecture level
#                              (0xffff) is 1.1 (0x0210), the SuperH processor
#                              (0x1f) is sh2a-or-sh4 (0x17), the ARC core
#                              (0xff) is ARC HS (0x06) and its ABI (0xf00)
#                              version 4 (0x400);
#   TAG_ABI_VFP_ARGS=N         an ARM build attribute, named as pyelftools
#                              names it, absent counting as 0: 1 where doubles
#                              are passed in VFP registers, 0 for the
#                              soft-float convention;
#   Tag_GNU_Power_ABI_FP=PART  one of the comma-separated parts readelf prints
#                              for the PowerPC float-ABI attribute (pyelftools
#                              does not read it): the float ABI and the long
#                              double, a fact each.
# A row with no emulator builds the library and runs only the checks that
# read the built files (sh4: Debian's sh4 C and C++ runtime libraries are
# miscompiled, see docs/targets.md; arc: qemu has no ARC user-mode target).
set(LDSHIM_CROSS_TARGETS
    "powerpc-linux-gnu|powerpc|qemu-ppc|-mlong-double-64 -mhard-float|ELFCLASS32,ELFDATA2MSB,EM_PPC,Tag_GNU_Power_ABI_FP=hard float,Tag_GNU_Power_ABI_FP=64-bit long double"
    "arm-linux-gnueabihf|arm|qemu-arm||ELFCLASS32,ELFDATA2LSB,EM_ARM,TAG_ABI_VFP_ARGS=1"
    "arm-linux-gnueabi|arm|qemu-arm||ELFCLASS32,ELFDATA2LSB,EM_ARM,TAG_ABI_VFP_ARGS=0"
    "mips-linux-gnu|mips|qemu-mips||ELFCLASS32,ELFDATA2MSB,EM_MIPS,e_flags&0xf000=0x1000"
    "mipsel-linux-gnu|mipsel|qemu-mipsel||ELFCLASS32,ELFDATA2LSB,EM_MIPS,e_flags&0xf000=0x1000"
    "mipsisa32r6-linux-gnu|mips|qemu-mips -cpu mips32r6-generic||ELFCLASS32,ELFDATA2MSB,EM_MIPS,e_flags&0xf000=0x1000,e_flags&0xf0000000=0x90000000"
    "mipsisa32r6el-linux-gnu|mipsel|qemu-mipsel -cpu mips32r6-generic||ELFCLASS32,ELFDATA2LSB,EM_MIPS,e_flags&0xf000=0x1000,e_flags&0xf0000000=0x90000000"
    "hppa-linux-gnu|hppa|qemu-hppa||ELFCLASS32,ELFDATA2MSB,EM_PARISC,e_flags&0xffff=0x0210"
    "sh4-linux-gnu|sh4|||ELFCLASS32,ELFDATA2LSB,EM_SH,e_flags&0x1f=0x17"
    "arc-linux-gnu|arc|||ELFCLASS32,ELFDATA2LSB,EM_ARC_COMPACT2,e_flags&0xff=0x06,e_flags&0xf00=0x400")

set(LDSHIM_TARGET "" CACHE STRING "Target triple, one of those in cmake/linux-cross.cmake")
set(LDSHIM_COMPILER gcc CACHE STRING "gcc: Debian's <triple>-gcc and <triple>-g++; clang (or clang-<version>): clang and clang++ (of that version) for <triple>")
set_property(CACHE LDSHIM_COMPILER PROPERTY STRINGS gcc clang)
# try_compile projects read this file again and need the same choices.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES LDSHIM_TARGET LDSHIM_COMPILER)

set(row "")
foreach(candidate IN LISTS LDSHIM_CROSS_TARGETS)
  if(candidate MATCHES "^${LDSHIM_TARGET}\\|")
    string(REPLACE "|" ";" row "${candidate}")
  endif()
endforeach()
if(NOT row)
  message(FATAL_ERROR "LDSHIM_TARGET is '${LDSHIM_TARGET}'; cmake/linux-cross.cmake knows: ${LDSHIM_CROSS_TARGETS}")
endif()
list(GET row 1 processor)
list(GET row 2 emulator)
list(GET row 3 flags)
list(GET row 4 expected_elf)

set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR ${processor})
if(LDSHIM_COMPILER STREQUAL "gcc")
  set(CMAKE_C_COMPILER ${LDSHIM_TARGET}-gcc)
  set(CMAKE_CXX_COMPILER ${LDSHIM_TARGET}-g++)
elseif(LDSHIM_COMPILER MATCHES "^clang(-[0-9]+)?$")
  # Clang for the triple (--target) finds Debian's cross GCC installation,
  # and with it the target's C library under /usr/<triple>, the C++ library
  # and the GNU linker <triple>-ld. The other binary tools are the same GNU
  # binutils as with GCC (CMake would otherwise take the host's llvm-* tools).
  set(CMAKE_C_COMPILER ${LDSHIM_COMPILER})
  set(CMAKE_CXX_COMPILER clang++${CMAKE_MATCH_1})
  set(CMAKE_C_COMPILER_TARGET ${LDSHIM_TARGET})
  set(CMAKE_CXX_COMPILER_TARGET ${LDSHIM_TARGET})
  foreach(tool IN ITEMS ar ranlib nm objdump objcopy readelf strip)
    string(TOUPPER ${tool} variable)
    find_program(CMAKE_${variable} ${LDSHIM_TARGET}-${tool} REQUIRED)
  endforeach()
  # Debian's GCC for 32-bit PowerPC uses the secure PLT; Clang's default is
  # the BSS PLT, which makes a writable and executable segment in every
  # program it links. With the secure PLT, position-independent code that
  # Clang compiles under -frounding-math (the tests' and the library's) may
  # call through a PLT stub without setting up r30, which the stub reads;
  # -mlongcall loads each callee's address from the GOT instead. (The
  # library asks for both itself, for toolchain files without them.)
  if(processor STREQUAL "powerpc")
    string(APPEND flags " -msecure-plt -mlongcall")
  endif()
else()
  message(FATAL_ERROR "LDSHIM_COMPILER is '${LDSHIM_COMPILER}'; it must be gcc, clang or clang-<version>")
endif()
set(CMAKE_C_FLAGS_INIT "${flags}")
set(CMAKE_CXX_FLAGS_INIT "${flags}")

set(LDSHIM_TARGET_ROOT /usr/${LDSHIM_TARGET} CACHE PATH "Target C library root (libraries and dynamic loader)")
if(emulator)
  separate_arguments(emulator UNIX_COMMAND "${emulator}")
  set(CMAKE_CROSSCOMPILING_EMULATOR ${emulator} -L ${LDSHIM_TARGET_ROOT})
endif()
# Comma-separated, read by tests/CMakeLists.txt.
set(LDSHIM_EXPECTED_ELF "${expected_elf}")

set(CMAKE_FIND_ROOT_PATH ${LDSHIM_TARGET_ROOT})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
