# SPDX-License-Identifier: MIT
# tools/install_into_toolchain.sh: the library put into a toolchain, so that
# programs knowing nothing of it get the functions through <math.h> and -lm
# (docs/testing.md, toolchain_install): refusals on fake toolchains of the
# host's GCC (a sysroot of /, an include-fixed of its own); a real Buildroot
# build's toolchain step; runs on a copy of that toolchain. The Buildroot part
# is skipped, saying why, without ../shared/buildroot or root.
# Arguments: every nested script's (target_script.cmake), no others.
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/target_script.cmake)

set(install ${SOURCE_DIR}/tools/install_into_toolchain.sh)
set(programs ${CMAKE_CURRENT_LIST_DIR}/toolchain_install)
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})

# expect_refusal(<message regex> <command...>): the command stops (exit
# status 1), saying so (expect_exit(), common.cmake).
function(expect_refusal message)
  expect_exit("a refusal" 1 "${message}" COMMAND ${ARGN})
  message(STATUS "${ARGN}:\n${exit_stdout}${exit_stderr}")
endfunction()

# tree_listing(<variable> <directory>): every file, link and directory under it, with its type, target and hash.
function(tree_listing variable directory)
  execute_process(COMMAND sh -c "find . -printf '%y %p %l\\n' | sort; find . -type f -exec sha256sum {} + | sort -k2"
                  WORKING_DIRECTORY ${directory} OUTPUT_VARIABLE listing COMMAND_ERROR_IS_FATAL ANY)
  set(${variable} "${listing}" PARENT_SCOPE)
endfunction()

# The refusals, on the host's GCC.
set(fake ${WORK_DIR}/host-toolchain)
file(MAKE_DIRECTORY ${fake}/include-fixed)
foreach(kind IN ITEMS x87 binary64)
  set(flags "")
  if(kind STREQUAL "binary64")
    set(flags -mlong-double-64)
  endif()
  file(CONFIGURE OUTPUT ${fake}/bin/${kind}-gcc @ONLY CONTENT [[#!/bin/sh
[ "$1" = -print-file-name=include-fixed ] && { echo @fake@/include-fixed; exit 0; }
exec @C_COMPILER@ --sysroot=/ @flags@ "$@"
]])
  file(CHMOD ${fake}/bin/${kind}-gcc PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
endforeach()
tree_listing(fake_before ${fake})
expect_refusal("long double here has 64 significand bits, not binary64's 53"
               ${install} --compiler ${fake}/bin/x87-gcc --cxx-compiler ${CXX_COMPILER})
expect_refusal("the C library already has the long-double functions \\(fabsl, acosl, .*, tanhl\\)"
               ${install} --compiler ${fake}/bin/binary64-gcc --cxx-compiler ${CXX_COMPILER})
tree_listing(fake_after ${fake})
if(NOT fake_after STREQUAL fake_before)
  message(FATAL_ERROR "a refused run wrote into the toolchain:\n${fake_after}")
endif()

ldshim_shared_kit(shared buildroot build.sh "Buildroot")

# The toolchain maintainer's step, in a real Buildroot build; the toolchain as the kit made it is kept for the
# comparisons below.
set(br ${WORK_DIR}/buildroot)
set(pristine ${WORK_DIR}/pristine-toolchain)
set(names calls_math.c calls_cmath.cpp calls_math_h_first.cpp calls_sin_only.c)
list(TRANSFORM names PREPEND ${programs}/ OUTPUT_VARIABLE program_paths)
list(JOIN program_paths " " program_paths)
execute_process(COMMAND ${CMAKE_COMMAND} -E env BR_PLAIN=1 "BR_CONFIG=BR2_TOOLCHAIN_EXTRA_LIBS=\"libldshim\""
                        "BR_PROGRAM=${program_paths}"
                        "BR_TOOLCHAIN_HOOK=cp -a \"$TOOLCHAIN_DIR\" ${pristine} && ${install} --compiler \"$TOOLCHAIN_DIR/bin/$TOOLCHAIN_PREFIX-gcc\" --c99"
                        ${shared}/build.sh ${SOURCE_DIR}/contrib/buildroot uclibc ${br}
                OUTPUT_VARIABLE output ERROR_VARIABLE output RESULT_VARIABLE result)
message(STATUS "build.sh:\n${output}")
if(NOT result EQUAL 0)
  message(FATAL_ERROR "the Buildroot build with ldshim in its toolchain failed")
endif()
file(STRINGS ${br}/output/.config package_selected REGEX "^BR2_PACKAGE_LDSHIM=y")
if(package_selected OR NOT EXISTS ${br}/output/target/usr/lib/libldshim.so.1)
  message(FATAL_ERROR "the library must reach the target from the toolchain, with BR2_PACKAGE_LDSHIM off")
endif()
foreach(line IN ITEMS "<math.h> and -lm alone: 63 checks, mismatches=0" "<cmath> and -lm alone: 56 checks, mismatches=0")
  string(FIND "${output}" "${line}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "no \"${line}\" in build.sh's output")
  endif()
endforeach()
foreach(program calls_math calls_cmath calls_math_h_first)
  expect_needed(${br}/program-${program} libldshim.so.1 TRUE)
  execute_process(COMMAND ${READELF} -W --dyn-syms ${br}/program-${program} OUTPUT_VARIABLE symbols
                  COMMAND_ERROR_IS_FATAL ANY)
  if(NOT symbols MATCHES " sinl@LDSHIM_1 " OR NOT symbols MATCHES " cbrtl@LDSHIM_C99_1 ")
    message(FATAL_ERROR "program-${program} binds no sinl@LDSHIM_1 and cbrtl@LDSHIM_C99_1:\n${symbols}")
  endif()
endforeach()
expect_needed(${br}/program-calls_sin_only libldshim.so.1 FALSE)

# On a copy of that toolchain (the kit's compiler finds its own directory).
set(copy ${WORK_DIR}/toolchain)
run(cp -a ${br}/toolchain-uclibc ${copy})
set(gcc ${copy}/bin/powerpc-linux-uclibc-gcc)
set(manifest ${copy}/sysroot/usr/share/ldshim/toolchain-install)
file(READ ${manifest} first_manifest)
run(${install} --compiler ${gcc} --c99)
file(READ ${manifest} second_manifest)
string(REGEX REPLACE " [0-9a-f]+\n" "\n" first_files "${first_manifest}")
string(REGEX REPLACE " [0-9a-f]+\n" "\n" second_files "${second_manifest}")
file(READ ${copy}/include-fixed/math.h declarations)
if(NOT first_files STREQUAL second_files OR NOT declarations MATCHES "sinl")
  message(FATAL_ERROR "the second run installed other files than the first, or no declarations:\n${second_manifest}")
endif()

# A static link names the archive (docs/packaging.md).
run(${gcc} -static -Werror=implicit-function-declaration -fno-builtin -O2 ${programs}/calls_math.c
    -o ${WORK_DIR}/static-calls_math -lldshim -lm)
expect_needed(${WORK_DIR}/static-calls_math libldshim.so.1 FALSE)
execute_process(COMMAND qemu-ppc ${WORK_DIR}/static-calls_math OUTPUT_VARIABLE static_output COMMAND_ERROR_IS_FATAL ANY)
if(NOT static_output MATCHES "mismatches=0")
  message(FATAL_ERROR "the static program's results differ")
endif()

set(pc ${copy}/sysroot/usr/lib/pkgconfig/ldshim.pc)
file(READ ${pc} pc_text)
file(APPEND ${pc} "# the toolchain maintainer's line\n")
expect_refusal("changed since ldshim installed them, so left as they are: ${pc}" ${install} --compiler ${gcc} --uninstall)
file(WRITE ${pc} "${pc_text}")
run(${install} --compiler ${gcc} --uninstall)
tree_listing(before ${pristine})
tree_listing(after ${copy})
if(NOT after STREQUAL before)
  message(FATAL_ERROR "--uninstall left the toolchain otherwise than it was:\n${after}\nbefore:\n${before}")
endif()

file(WRITE ${copy}/include-fixed/math.h "/* the toolchain's own */\n")
expect_refusal("would overwrite what ldshim did not install: ${copy}/include-fixed/math.h"
               ${install} --compiler ${gcc} --c99)
file(REMOVE ${copy}/include-fixed/math.h)
tree_listing(after ${copy})
if(NOT after STREQUAL before)
  message(FATAL_ERROR "a refused install wrote into the toolchain:\n${after}")
endif()

# A C library with a libm.so of its own (here a symlink to its libc, which holds its libm): -lm keeps it.
file(CREATE_LINK ../../lib/libc.so.1 ${copy}/sysroot/usr/lib/libm.so SYMBOLIC)
tree_listing(before ${copy})
run(${install} --compiler ${gcc} --c99)
file(READ ${copy}/sysroot/usr/lib/libm.so script)
if(NOT script MATCHES "GROUP \\( /usr/lib/../../lib/libc.so.1 AS_NEEDED \\( /usr/lib/libldshim.so.1 \\) \\)")
  message(FATAL_ERROR "the libm.so script does not keep the C library's:\n${script}")
endif()
run(${gcc} -Werror=implicit-function-declaration -fno-builtin -O2 ${programs}/calls_math.c
    -o ${WORK_DIR}/kept-calls_math -lm)
expect_needed(${WORK_DIR}/kept-calls_math libldshim.so.1 TRUE)
run(${install} --compiler ${gcc} --uninstall)
tree_listing(after ${copy})
if(NOT after STREQUAL before)
  message(FATAL_ERROR "--uninstall did not restore the C library's libm.so:\n${after}")
endif()
