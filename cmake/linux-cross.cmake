# The cross toolchain for every 32-bit Linux target this project is built and
# tested for: Debian's cross compilers, the target's C library under
# /usr/<triple>, and the tests run under qemu-user. Pick the target with
# -DLDSHIM_TARGET=<triple> (each cross preset does), and the compiler with
# -DLDSHIM_COMPILER=gcc (the default), clang (the clang-* presets) or
# clang-<version>. The targets' processors, emulators and flags are their
# rows of the table in cmake/targets.cmake; see docs/targets.md.
include(${CMAKE_CURRENT_LIST_DIR}/targets.cmake)

set(LDSHIM_TARGET "" CACHE STRING "Target triple, one of those in cmake/targets.cmake")
set(LDSHIM_COMPILER gcc CACHE STRING "gcc: Debian's <triple>-gcc and <triple>-g++; clang (or clang-<version>): clang and clang++ (of that version) for <triple>")
set_property(CACHE LDSHIM_COMPILER PROPERTY STRINGS gcc clang)
# try_compile projects read this file again and need the same choices.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES LDSHIM_TARGET LDSHIM_COMPILER)

ldshim_target_row("${LDSHIM_TARGET}")
if(NOT LDSHIM_ROW_FOUND OR NOT LDSHIM_TARGET)
  set(known "")
  foreach(row IN LISTS LDSHIM_TARGET_TABLE)
    string(REGEX REPLACE "^[^|]*\\|([^|]*)\\|.*" "\\1" triple "${row}")
    list(APPEND known ${triple})
  endforeach()
  list(JOIN known ", " known)
  message(FATAL_ERROR "LDSHIM_TARGET is '${LDSHIM_TARGET}'; cmake/targets.cmake knows: ${known}")
endif()
set(processor ${LDSHIM_ROW_PROCESSOR})
set(emulator "${LDSHIM_ROW_EMULATOR}")
set(flags "${LDSHIM_ROW_FLAGS}")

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
  ldshim_isa(isa ${processor})
  if(isa STREQUAL "powerpc")
    string(APPEND flags " -msecure-plt -mlongcall")
  endif()
else()
  message(FATAL_ERROR "LDSHIM_COMPILER is '${LDSHIM_COMPILER}'; it must be gcc, clang or clang-<version>")
endif()
set(CMAKE_C_FLAGS_INIT "${flags}")
set(CMAKE_CXX_FLAGS_INIT "${flags}")
# The row's own flags (its ABI: long double, float ABI), which the project
# stops without when a CMAKE_<LANG>_FLAGS given on the command line drops them.
set(LDSHIM_TOOLCHAIN_FLAGS "${LDSHIM_ROW_FLAGS}")

set(LDSHIM_TARGET_ROOT /usr/${LDSHIM_TARGET} CACHE PATH "Target C library root (libraries and dynamic loader)")
if(emulator)
  separate_arguments(emulator UNIX_COMMAND "${emulator}")
  set(CMAKE_CROSSCOMPILING_EMULATOR ${emulator} -L ${LDSHIM_TARGET_ROOT})
endif()
set(CMAKE_FIND_ROOT_PATH ${LDSHIM_TARGET_ROOT})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
