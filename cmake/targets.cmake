# The targets this project is built and tested for, one row each: every fact
# about a target stands in its row, and everything else is derived from the
# table: the cross toolchain (cmake/linux-cross.cmake), the presets
# (CMakePresets.json, written by tools/targets.py, which tools/lint.sh
# checks is up to date), the test command's and the benchmarks' lists of
# presets, the packages tools/install_dependencies.sh installs, and the
# facts the tests need of the target they are built for (tests/CMakeLists.txt
# finds the row by the compiler's triple, so a porter's own toolchain file
# for one of these triples gets them too). See docs/targets.md.
#
# Each row, its columns separated by |:
#  1 preset     the preset's name; the first row is the host's (the default
#               and binary64 presets, and those derived from them)
#  2 triple     the target triple (Debian's cross compilers are <triple>-gcc)
#  3 processor  CMAKE_SYSTEM_PROCESSOR
#  4 emulator   the qemu-user emulator with any options it needs (a CPU
#               model; -L and the target root are added by the toolchain);
#               empty where nothing here runs the target's programs: the
#               preset builds the library and runs only the checks that read
#               the built files (sh4: Debian's sh4 C and C++ runtime libraries
#               are miscompiled, see docs/targets.md; arc: qemu has no ARC
#               user-mode target)
#  5 flags      compiler flags that differ from the compiler's defaults (the
#               host's: those of the binary64 preset)
#  6 elf        what the built library's ELF header must say, which the
#               interface test checks (tests/checks/check_exports.py reads it
#               through pyelftools): CLASS,DATA,MACHINE[,FACT...], the class
#               and data encoding as pyelftools names them (ELFCLASS32;
#               ELFDATA2MSB for big-endian, ELFDATA2LSB for little-endian),
#               the machine as an EM_* name from pyelftools or its number
#               (EM_ARC_COMPACT2 or 195), and where the ABI has variants one
#               or more facts:
#     e_flags&MASK=VALUE         the header's flags under MASK, e.g. the MIPS
#                                ABI field (0xf000) is o32 (0x1000) and its
#                                architecture field (0xf0000000) mips32r6
#                                (0x90000000), the PA-RISC architecture level
#                                (0xffff) is 1.1 (0x0210), the SuperH
#                                processor (0x1f) is sh2a-or-sh4 (0x17), the
#                                ARC core (0xff) is ARC HS (0x06) and its ABI
#                                (0xf00) version 4 (0x400);
#     TAG_ABI_VFP_ARGS=N         an ARM build attribute, named as pyelftools
#                                names it, absent counting as 0: 1 where
#                                doubles are passed in VFP registers, 0 for
#                                the soft-float convention;
#     Tag_GNU_Power_ABI_FP=PART  one of the comma-separated parts readelf
#                                prints for the PowerPC float-ABI attribute
#                                (pyelftools does not read it): the float ABI
#                                and the long double, a fact each.
#  7 packages   the Debian packages of its compilers
#  8 native     the flag that gives the platform's own, wider long double
#               (mixed_process_test holds a library built with it); empty
#               where the platform's long double is binary64 too
#  9 traits     words, separated by commas:
#     tail_calls  each forwarding member but modfl is a frameless tail call
#                 of its platform function (the tail_branches test checks it).
#                 Not on SuperH: a call through its PLT needs the GOT pointer
#                 in r12, which is callee-saved, so a compiled member keeps a
#                 frame, and with no emulator to run it the library has no
#                 assembly for it.
#     main        the main target: the quick loop (tools/run_tests.sh
#                 --quick) and the test of a C library without long-double
#                 math (no_long_double_math) run here too
#     clang       a clang-<preset> preset builds it with Clang too
#     porter_toolchain
#                 the preset builds from a porter's own toolchain file,
#                 tests/toolchains/<preset>-gcc-qemu.cmake, which names its
#                 emulator itself, instead of cmake/linux-cross.cmake
# 10 title      the preset's description
set(LDSHIM_TARGET_TABLE
    "binary64|x86_64-linux-gnu|x86_64||-mlong-double-64|ELFCLASS64,ELFDATA2LSB,EM_X86_64|g++|-mlong-double-80|tail_calls,main,clang|Host with -mlong-double-64 (binary64 long double, as on the target)"
    "ppc32|powerpc-linux-gnu|powerpc|qemu-ppc|-mlong-double-64 -mhard-float|ELFCLASS32,ELFDATA2MSB,EM_PPC,Tag_GNU_Power_ABI_FP=hard float,Tag_GNU_Power_ABI_FP=64-bit long double|g++-powerpc-linux-gnu|-mlong-double-128|tail_calls,main,clang|32-bit big-endian PowerPC, hard float, cross-built, tests under qemu-ppc"
    "armhf|arm-linux-gnueabihf|arm|qemu-arm||ELFCLASS32,ELFDATA2LSB,EM_ARM,TAG_ABI_VFP_ARGS=1|g++-arm-linux-gnueabihf||tail_calls,clang|ARMv7, hard float (doubles in VFP registers), tests under qemu-arm"
    "armel|arm-linux-gnueabi|arm|qemu-arm||ELFCLASS32,ELFDATA2LSB,EM_ARM,TAG_ABI_VFP_ARGS=0|g++-arm-linux-gnueabi||tail_calls|ARM EABI soft-float calling convention (doubles in core registers), tests under qemu-arm"
    "mips|mips-linux-gnu|mips|qemu-mips||ELFCLASS32,ELFDATA2MSB,EM_MIPS,e_flags&0xf000=0x1000|g++-mips-linux-gnu||tail_calls,porter_toolchain|32-bit big-endian MIPS, o32, tests under qemu-mips"
    "mipsel|mipsel-linux-gnu|mipsel|qemu-mipsel||ELFCLASS32,ELFDATA2LSB,EM_MIPS,e_flags&0xf000=0x1000|g++-mipsel-linux-gnu||tail_calls|32-bit little-endian MIPS, o32, tests under qemu-mipsel"
    "mipsr6|mipsisa32r6-linux-gnu|mips|qemu-mips -cpu mips32r6-generic||ELFCLASS32,ELFDATA2MSB,EM_MIPS,e_flags&0xf000=0x1000,e_flags&0xf0000000=0x90000000|g++-mipsisa32r6-linux-gnu||tail_calls|MIPS32 Release 6, big-endian, o32, tests under qemu-mips -cpu mips32r6-generic"
    "mipsr6el|mipsisa32r6el-linux-gnu|mipsel|qemu-mipsel -cpu mips32r6-generic||ELFCLASS32,ELFDATA2LSB,EM_MIPS,e_flags&0xf000=0x1000,e_flags&0xf0000000=0x90000000|g++-mipsisa32r6el-linux-gnu||tail_calls|MIPS32 Release 6, little-endian, o32, tests under qemu-mipsel -cpu mips32r6-generic"
    "hppa|hppa-linux-gnu|hppa|qemu-hppa||ELFCLASS32,ELFDATA2MSB,EM_PARISC,e_flags&0xffff=0x0210|g++-hppa-linux-gnu||tail_calls|32-bit PA-RISC (big-endian), cross-built, tests under qemu-hppa"
    "sh4|sh4-linux-gnu|sh4|||ELFCLASS32,ELFDATA2LSB,EM_SH,e_flags&0x1f=0x17|g++-sh4-linux-gnu|||SuperH SH-4 (little-endian), cross-built, only the checks of the built files run"
    "arc|arc-linux-gnu|arc|||ELFCLASS32,ELFDATA2LSB,EM_ARC_COMPACT2,e_flags&0xff=0x06,e_flags&0xf00=0x400|g++-arc-linux-gnu||tail_calls|Synopsys ARC HS (little-endian), cross-built, only the checks of the built files run"
    "i686|i686-linux-gnu|i686|qemu-i386|-mlong-double-64|ELFCLASS32,ELFDATA2LSB,EM_386|g++-i686-linux-gnu|-mlong-double-80|tail_calls|32-bit x86 with binary64 long double (Android's x86 format), x87 floating point, tests under qemu-i386")
set(LDSHIM_TARGET_COLUMNS PRESET TRIPLE PROCESSOR EMULATOR FLAGS ELF PACKAGES NATIVE TRAITS TITLE)

# ldshim_target_row(<triple>) sets, in the caller's scope, LDSHIM_ROW_FOUND
# (TRUE or FALSE) and LDSHIM_ROW_<column> for each column of the triple's
# row (TRAITS as a list). A triple with a vendor field (x86_64-pc-linux-gnu,
# as Clang names the host) finds the row of the triple without it.
function(ldshim_target_row triple)
  string(REGEX REPLACE "^([^-]+)-[^-]+-(linux-.*)$" "\\1-\\2" without_vendor "${triple}")
  set(LDSHIM_ROW_FOUND FALSE PARENT_SCOPE)
  foreach(row IN LISTS LDSHIM_TARGET_TABLE)
    string(REPLACE "|" ";" fields "${row}")
    list(GET fields 1 row_triple)
    if(row_triple STREQUAL triple OR row_triple STREQUAL without_vendor)
      set(LDSHIM_ROW_FOUND TRUE PARENT_SCOPE)
      foreach(column IN LISTS LDSHIM_TARGET_COLUMNS)
        list(FIND LDSHIM_TARGET_COLUMNS ${column} index)
        list(GET fields ${index} value)
        if(column STREQUAL "TRAITS")
          string(REPLACE "," ";" value "${value}")
        endif()
        set(LDSHIM_ROW_${column} "${value}" PARENT_SCOPE)
      endforeach()
      return()
    endif()
  endforeach()
endfunction()

# ldshim_isa(<variable> <processor>) sets the variable to the instruction set
# that a CMAKE_SYSTEM_PROCESSOR names, as the build names it everywhere (a
# porter's toolchain file may spell the processor several ways): x86_64,
# i386, arm, mips, powerpc, hppa, sh or arc; any other processor as it is.
function(ldshim_isa variable processor)
  if(processor MATCHES "^(x86_64|AMD64|amd64)$")
    set(isa x86_64)
  elseif(processor MATCHES "^(i[3-7]86|x86)$")
    set(isa i386)
  elseif(processor MATCHES "^arm")
    set(isa arm)
  elseif(processor MATCHES "^mips")
    set(isa mips)
  elseif(processor MATCHES "^(powerpc|ppc)$")
    set(isa powerpc)
  elseif(processor MATCHES "^(hppa|parisc)")
    set(isa hppa)
  elseif(processor MATCHES "^sh")
    set(isa sh)
  elseif(processor MATCHES "^arc")
    set(isa arc)
  else()
    set(isa ${processor})
  endif()
  set(${variable} ${isa} PARENT_SCOPE)
endfunction()
