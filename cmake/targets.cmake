# SPDX-License-Identifier: MIT
# The target table: a row a target, named by its preset, with every fact about
# it. Read by cmake/linux-cross.cmake (LDSHIM_TARGET's row), the build
# (ldshim_find_target_row) and, as JSON (`cmake -P cmake/targets.cmake`), the
# scripts; see docs/targets.md, "The target table and the toolchain description".
#
# ldshim_target(<preset> <column> <value>... ...), one call a row; the first
# row is the host's (default, binary64 and the presets derived from them). Two
# rows may share a triple; a preset name stands once. The columns
# (docs/targets.md, "The columns"):
#  TRIPLE PROCESSOR  the target triple; CMAKE_SYSTEM_PROCESSOR
#  EMULATOR          qemu-user with its options; absent where nothing here
#                    runs the target's programs
#  FLAGS CLANG_FLAGS compiler flags that differ from the compiler's defaults;
#                    those a Clang build adds
#  ELF               what the built library's ELF header must say
#  PACKAGES          the Debian packages of its compilers
#  NATIVE            the flag that gives the platform's own, wider long double
#  TEST_FLAGS TEST_LINK_FLAGS  the test programs' own compile and link flags
#  IS                facts about the target that the tests act on, words of
#                    LDSHIM_TARGET_FACTS
#  RUNS              which presets and tests it has beyond every target's,
#                    words of LDSHIM_TARGET_CHOICES
#  TITLE             the preset's description
if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
  cmake_minimum_required(VERSION 3.25)  # read as a script (the JSON below)
endif()
set(LDSHIM_TARGET_LIST_KEYWORDS TRIPLE PROCESSOR EMULATOR FLAGS CLANG_FLAGS ELF PACKAGES NATIVE
    TEST_FLAGS TEST_LINK_FLAGS IS RUNS TITLE)
set(LDSHIM_TARGET_FACTS tail_calls pre_power9_libm target_libraries_first sh4_conditional_branches)
set(LDSHIM_TARGET_CHOICES main clang porter_toolchain fast_math_build no_clang_packager_builds)
set(LDSHIM_TARGETS "")

function(ldshim_target name)
  cmake_parse_arguments(PARSE_ARGV 1 ARG "" "" "${LDSHIM_TARGET_LIST_KEYWORDS}")
  if(name IN_LIST LDSHIM_TARGETS)
    message(FATAL_ERROR "cmake/targets.cmake: two rows are named ${name}")
  endif()
  if(ARG_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "cmake/targets.cmake: the row ${name} has words outside its columns: ${ARG_UNPARSED_ARGUMENTS}")
  endif()
  foreach(word IN LISTS ARG_IS)
    if(NOT word IN_LIST LDSHIM_TARGET_FACTS)
      message(FATAL_ERROR "cmake/targets.cmake: the row ${name} says IS ${word}, which is none of: ${LDSHIM_TARGET_FACTS}")
    endif()
  endforeach()
  foreach(word IN LISTS ARG_RUNS)
    if(NOT word IN_LIST LDSHIM_TARGET_CHOICES)
      message(FATAL_ERROR "cmake/targets.cmake: the row ${name} says RUNS ${word}, which is none of: ${LDSHIM_TARGET_CHOICES}")
    endif()
  endforeach()
  foreach(column TRIPLE PROCESSOR PACKAGES TITLE)
    if(NOT ARG_${column})
      message(FATAL_ERROR "cmake/targets.cmake: the row ${name} has no ${column}")
    endif()
  endforeach()
  # The command-line fragments as one string each; the ELF facts in the form
  # the check takes.
  foreach(column EMULATOR FLAGS CLANG_FLAGS)
    list(JOIN ARG_${column} " " ARG_${column})
  endforeach()
  list(JOIN ARG_ELF "," ARG_ELF)
  list(JOIN ARG_TITLE " " ARG_TITLE)
  foreach(column IN LISTS LDSHIM_TARGET_LIST_KEYWORDS)
    set(LDSHIM_TARGET_${name}_${column} "${ARG_${column}}" PARENT_SCOPE)
  endforeach()
  list(APPEND LDSHIM_TARGETS ${name})
  set(LDSHIM_TARGETS "${LDSHIM_TARGETS}" PARENT_SCOPE)
endfunction()

ldshim_target(binary64
  TRIPLE x86_64-linux-gnu
  PROCESSOR x86_64
  FLAGS -mlong-double-64
  ELF ELFCLASS64 ELFDATA2LSB EM_X86_64
  PACKAGES g++
  NATIVE -mlong-double-80
  IS tail_calls
  RUNS main clang fast_math_build
  TITLE "Host with -mlong-double-64 (binary64 long double, as on the target)")
ldshim_target(ppc32
  TRIPLE powerpc-linux-gnu
  PROCESSOR powerpc
  EMULATOR qemu-ppc
  FLAGS -mlong-double-64 -mhard-float
  # What the library asks for itself under Clang, for the test programs too
  # (docs/targets.md, "Building with Clang").
  CLANG_FLAGS -msecure-plt -mlongcall
  ELF ELFCLASS32 ELFDATA2MSB EM_PPC "Tag_GNU_Power_ABI_FP=hard float" "Tag_GNU_Power_ABI_FP=64-bit long double"
  PACKAGES g++-powerpc-linux-gnu
  NATIVE -mlong-double-128
  IS tail_calls pre_power9_libm
  RUNS main clang fast_math_build
  TITLE "32-bit big-endian PowerPC, hard float, cross-built, tests under qemu-ppc")
ldshim_target(ppc32-g3
  TRIPLE powerpc-linux-gnu
  PROCESSOR powerpc
  EMULATOR qemu-ppc -cpu 750
  FLAGS -mlong-double-64 -mhard-float -mcpu=750
  CLANG_FLAGS -msecure-plt -mlongcall
  ELF ELFCLASS32 ELFDATA2MSB EM_PPC "Tag_GNU_Power_ABI_FP=hard float" "Tag_GNU_Power_ABI_FP=64-bit long double"
  PACKAGES g++-powerpc-linux-gnu
  NATIVE -mlong-double-128
  IS tail_calls pre_power9_libm
  TITLE "32-bit big-endian PowerPC G3 (PowerPC 750), hard float, cross-built, tests under qemu-ppc -cpu 750")
ldshim_target(armhf
  TRIPLE arm-linux-gnueabihf
  PROCESSOR arm
  EMULATOR qemu-arm
  ELF ELFCLASS32 ELFDATA2LSB EM_ARM TAG_ABI_VFP_ARGS=1
  PACKAGES g++-arm-linux-gnueabihf
  IS tail_calls
  RUNS clang no_clang_packager_builds
  TITLE "ARMv7, hard float (doubles in VFP registers), tests under qemu-arm")
ldshim_target(armel
  TRIPLE arm-linux-gnueabi
  PROCESSOR arm
  EMULATOR qemu-arm
  ELF ELFCLASS32 ELFDATA2LSB EM_ARM TAG_ABI_VFP_ARGS=0
  PACKAGES g++-arm-linux-gnueabi
  IS tail_calls
  RUNS no_clang_packager_builds
  TITLE "ARM EABI soft-float calling convention (doubles in core registers), tests under qemu-arm")
ldshim_target(mips
  TRIPLE mips-linux-gnu
  PROCESSOR mips
  EMULATOR qemu-mips
  ELF ELFCLASS32 ELFDATA2MSB EM_MIPS e_flags&0xf000=0x1000
  PACKAGES g++-mips-linux-gnu
  IS tail_calls
  RUNS porter_toolchain
  TITLE "32-bit big-endian MIPS, o32, tests under qemu-mips")
ldshim_target(mipsel
  TRIPLE mipsel-linux-gnu
  PROCESSOR mipsel
  EMULATOR qemu-mipsel
  ELF ELFCLASS32 ELFDATA2LSB EM_MIPS e_flags&0xf000=0x1000
  PACKAGES g++-mipsel-linux-gnu
  IS tail_calls
  TITLE "32-bit little-endian MIPS, o32, tests under qemu-mipsel")
ldshim_target(mipsr6
  TRIPLE mipsisa32r6-linux-gnu
  PROCESSOR mips
  EMULATOR qemu-mips -cpu mips32r6-generic
  ELF ELFCLASS32 ELFDATA2MSB EM_MIPS e_flags&0xf000=0x1000 e_flags&0xf0000000=0x90000000
  PACKAGES g++-mipsisa32r6-linux-gnu
  IS tail_calls
  TITLE "MIPS32 Release 6, big-endian, o32, tests under qemu-mips -cpu mips32r6-generic")
ldshim_target(mipsr6el
  TRIPLE mipsisa32r6el-linux-gnu
  PROCESSOR mipsel
  EMULATOR qemu-mipsel -cpu mips32r6-generic
  ELF ELFCLASS32 ELFDATA2LSB EM_MIPS e_flags&0xf000=0x1000 e_flags&0xf0000000=0x90000000
  PACKAGES g++-mipsisa32r6el-linux-gnu
  IS tail_calls
  TITLE "MIPS32 Release 6, little-endian, o32, tests under qemu-mipsel -cpu mips32r6-generic")
ldshim_target(hppa
  TRIPLE hppa-linux-gnu
  PROCESSOR hppa
  EMULATOR qemu-hppa
  ELF ELFCLASS32 ELFDATA2MSB EM_PARISC e_flags&0xffff=0x0210
  PACKAGES g++-hppa-linux-gnu
  IS tail_calls
  TITLE "32-bit PA-RISC (big-endian), cross-built, tests under qemu-hppa")
ldshim_target(sh4
  TRIPLE sh4-linux-gnu
  PROCESSOR sh4
  ELF ELFCLASS32 ELFDATA2LSB EM_SH e_flags&0x1f=0x17
  PACKAGES g++-sh4-linux-gnu
  IS sh4_conditional_branches
  TITLE "SuperH SH-4 (little-endian), cross-built, only the checks of the built files run")
ldshim_target(arc
  TRIPLE arc-linux-gnu
  PROCESSOR arc
  ELF ELFCLASS32 ELFDATA2LSB EM_ARC_COMPACT2 e_flags&0xff=0x06 e_flags&0xf00=0x400
  PACKAGES g++-arc-linux-gnu
  IS tail_calls
  TITLE "Synopsys ARC HS (little-endian), cross-built, only the checks of the built files run")
ldshim_target(i686
  TRIPLE i686-linux-gnu
  PROCESSOR i686
  EMULATOR qemu-i386
  FLAGS -mlong-double-64
  ELF ELFCLASS32 ELFDATA2LSB EM_386
  PACKAGES g++-i686-linux-gnu
  NATIVE -mlong-double-80
  # The tests compute in SSE2's binary64, not x87's, and link with gold, which binds scalblnl
  # to the library (docs/targets.md, "i686: x87 and binary64 long double").
  TEST_FLAGS -msse2 -mfpmath=sse
  TEST_LINK_FLAGS -fuse-ld=gold
  IS tail_calls target_libraries_first
  RUNS fast_math_build
  TITLE "32-bit x86 with binary64 long double (Android's x86 format), x87 floating point, tests under qemu-i386")

# ldshim_target_row(<preset>) sets, in the caller's scope, LDSHIM_ROW_PRESET
# and LDSHIM_ROW_<column> for each column of that row; an unknown name stops
# configure, naming the rows.
function(ldshim_target_row name)
  if(NOT name IN_LIST LDSHIM_TARGETS)
    list(JOIN LDSHIM_TARGETS ", " known)
    message(FATAL_ERROR "ldshim: the target '${name}' has no row in cmake/targets.cmake, which has: ${known}")
  endif()
  set(LDSHIM_ROW_PRESET ${name} PARENT_SCOPE)
  foreach(column IN LISTS LDSHIM_TARGET_LIST_KEYWORDS)
    set(LDSHIM_ROW_${column} "${LDSHIM_TARGET_${name}_${column}}" PARENT_SCOPE)
  endforeach()
endfunction()

# ldshim_rows_of_triple(<variable> <triple>) sets the variable to the names
# of the rows for that triple, in the table's order. A triple with a vendor
# field (x86_64-pc-linux-gnu, as Clang names the host) finds the rows of the
# triple without it.
function(ldshim_rows_of_triple variable triple)
  string(REGEX REPLACE "^([^-]+)-[^-]+-(linux-.*)$" "\\1-\\2" without_vendor "${triple}")
  set(found "")
  foreach(name IN LISTS LDSHIM_TARGETS)
    if(LDSHIM_TARGET_${name}_TRIPLE STREQUAL triple OR LDSHIM_TARGET_${name}_TRIPLE STREQUAL without_vendor)
      list(APPEND found ${name})
    endif()
  endforeach()
  set(${variable} "${found}" PARENT_SCOPE)
endfunction()

# ldshim_find_target_row(): the row of this build, as ldshim_target_row sets
# it, LDSHIM_ROW_FOUND, and LDSHIM_COMPILER_TRIPLE, the compiler's triple (a
# porter may call the processor anything; a host build names no triple). The
# row LDSHIM_TARGET names, which must be of that triple; else the triple's
# first row, with LDSHIM_ROWS_OF_TRIPLE naming all where several share it (for
# the notice in tests/programs/support.cmake), empty otherwise.
function(ldshim_find_target_row)
  if(CMAKE_C_COMPILER_TARGET)
    set(triple ${CMAKE_C_COMPILER_TARGET})
  else()
    execute_process(COMMAND ${CMAKE_C_COMPILER} -dumpmachine OUTPUT_VARIABLE triple
                    OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
      message(FATAL_ERROR "ldshim: ${CMAKE_C_COMPILER} -dumpmachine failed (${status})")
    endif()
  endif()
  set(LDSHIM_COMPILER_TRIPLE ${triple} PARENT_SCOPE)
  set(found "")
  set(LDSHIM_ROWS_OF_TRIPLE "" PARENT_SCOPE)
  if(LDSHIM_TARGET)
    ldshim_target_row(${LDSHIM_TARGET})
    ldshim_rows_of_triple(rows ${triple})
    if(NOT LDSHIM_TARGET IN_LIST rows)
      message(FATAL_ERROR "ldshim: LDSHIM_TARGET names the row ${LDSHIM_TARGET}, for ${LDSHIM_ROW_TRIPLE}, "
                          "but the compiler builds for ${triple}")
    endif()
    set(found ${LDSHIM_TARGET})
  else()
    ldshim_rows_of_triple(found ${triple})
    list(LENGTH found count)
    if(count GREATER 1)
      set(LDSHIM_ROWS_OF_TRIPLE ${found} PARENT_SCOPE)
      list(GET found 0 found)
    endif()
  endif()
  set(LDSHIM_ROW_FOUND FALSE PARENT_SCOPE)
  if(found)
    ldshim_target_row(${found})
    set(LDSHIM_ROW_FOUND TRUE PARENT_SCOPE)
    set(LDSHIM_ROW_PRESET ${LDSHIM_ROW_PRESET} PARENT_SCOPE)
    foreach(column IN LISTS LDSHIM_TARGET_LIST_KEYWORDS)
      set(LDSHIM_ROW_${column} "${LDSHIM_ROW_${column}}" PARENT_SCOPE)
    endforeach()
  endif()
endfunction()

# ldshim_isa(<variable> <processor>): the instruction set a CMAKE_SYSTEM_PROCESSOR
# names, however a toolchain file spells it, as the build and the checks name
# it: x86_64, i386, arm, mips, powerpc, hppa, sh, arc, or the processor as it
# is. Not a row's fact: the library's code generation depends on it.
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

# cmake -P cmake/targets.cmake prints the table as JSON, for the scripts:
# {"targets": [{"preset": ..., <column in lower case>: ...}]}; triple, processor,
# emulator, flags, clang_flags, native, elf and title strings, the rest arrays of words.
if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
  set(rows "")
  foreach(name IN LISTS LDSHIM_TARGETS)
    set(row "{}")
    string(JSON row SET "${row}" preset "\"${name}\"")
    foreach(column IN LISTS LDSHIM_TARGET_LIST_KEYWORDS)
      string(TOLOWER ${column} key)
      set(value "${LDSHIM_TARGET_${name}_${column}}")
      if(column MATCHES "^(TRIPLE|PROCESSOR|EMULATOR|FLAGS|CLANG_FLAGS|ELF|NATIVE|TITLE)$")
        string(REPLACE "\\" "\\\\" value "${value}")
        string(REPLACE "\"" "\\\"" value "${value}")
        string(JSON row SET "${row}" ${key} "\"${value}\"")
      else()
        set(words "")
        foreach(word IN LISTS value)
          list(APPEND words "\"${word}\"")
        endforeach()
        list(JOIN words ", " words)
        string(JSON row SET "${row}" ${key} "[${words}]")
      endif()
    endforeach()
    list(APPEND rows "${row}")
  endforeach()
  list(JOIN rows ",\n" rows)
  execute_process(COMMAND ${CMAKE_COMMAND} -E echo "{\"targets\": [\n${rows}\n]}")
endif()
