# SPDX-License-Identifier: MIT
# C++ on the library's real platform, uClibc-ng without long-double math for
# ppc32 (../shared/uclibc-ng; skipped, saying so, without it; docs/testing.md,
# uclibc_cxx): its <math.h> declares no long-double function and its C
# library defines only copysignl and log10l, which the library, needed first,
# precedes: every long-double call reaches the library. This
# build's compilers over the sysroot, with this machine's C++11 headers for
# the target (whose <cmath> names C99's long-double functions) and no C++
# run-time library; the library installed into a copy of the sysroot with and
# without LDSHIM_C99_FUNCTIONS, used through its pkg-config.
# Its own arguments, beside the target's (target_script.cmake): none.
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/target_script.cmake)

get_filename_component(tarball ${SOURCE_DIR}/../shared/uclibc-ng/sysroot-ppc32.tgz ABSOLUTE)
if(NOT EXISTS ${tarball})
  message("SKIPPED: no uClibc-ng sysroot beside the source tree (${tarball})")
  return()
endif()
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})
set(fixture ${CMAKE_CURRENT_LIST_DIR}/no_long_double_math)

# The compilers over a sysroot: headers from it (after the C++ library's and
# the compiler's own), start files and libraries from it, its loader.
function(write_wrappers directory sysroot)
  foreach(language c c++)
    if(language STREQUAL "c")
      set(command ${target_c_compiler})
      set(name cc)
    else()
      set(command ${target_cxx_compiler})
      set(name c++)
    endif()
    isolated_include_flags(include_flags ${language} INSTEAD ${sysroot}/usr/include ${command})
    list(JOIN include_flags " " include_flags)
    list(JOIN command " " command)
    execute_process(COMMAND ${C_COMPILER} -print-file-name=crtbeginS.o OUTPUT_VARIABLE crtbegin
                    OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
    string(REPLACE "crtbeginS.o" "crtendS.o" crtend "${crtbegin}")
    set(lib ${sysroot}/usr/lib)
    file(CONFIGURE OUTPUT ${directory}/${name} @ONLY CONTENT [[#!/bin/sh
link=1 shared=0
for a in "$@"; do
  case "$a" in -c|-E|-S|-M|-MM|-fsyntax-only) link=0 ;; -shared) shared=1 ;; esac
done
[ $link = 0 ] && exec @command@ @include_flags@ --sysroot=@sysroot@ "$@"
start="@lib@/crti.o @crtbegin@" end="@crtend@ @lib@/crtn.o"
[ $shared = 0 ] && start="-pie @lib@/Scrt1.o $start"
exec @command@ @include_flags@ --sysroot=@sysroot@ -nostdlib -L@sysroot@/lib -L@lib@ \
  -Wl,-rpath-link,@sysroot@/lib -Wl,--dynamic-linker=/lib/ld-uClibc.so.0 $start "$@" -lc -lgcc $end
]])
    file(CHMOD ${directory}/${name} PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
  endforeach()
endfunction()

list(GET EMULATOR 0 qemu)
foreach(option ON OFF)
  message("=== LDSHIM_C99_FUNCTIONS=${option} ===")
  set(root ${WORK_DIR}/c99-${option})
  file(ARCHIVE_EXTRACT INPUT ${tarball} DESTINATION ${root})
  set(sysroot ${root}/sysroot)
  write_wrappers(${root}/bin ${sysroot})
  file(WRITE ${root}/toolchain.cmake "include(${TOOLCHAIN_FILE})
set(CMAKE_C_COMPILER ${root}/bin/cc)
set(CMAKE_CXX_COMPILER ${root}/bin/c++)
")
  run(${CMAKE_COMMAND} -S ${SOURCE_DIR} -B ${root}/library -G ${GENERATOR} -DCMAKE_TOOLCHAIN_FILE=${root}/toolchain.cmake
      -DLDSHIM_TARGET=${LDSHIM_TARGET} -DLDSHIM_COMPILER=${LDSHIM_COMPILER} -DBUILD_TESTING=OFF
      -DCMAKE_INSTALL_PREFIX=/usr -DCMAKE_INSTALL_LIBDIR=lib -DLDSHIM_C99_FUNCTIONS=${option})
  run(${CMAKE_COMMAND} --build ${root}/library)
  run(${CMAKE_COMMAND} -E env DESTDIR=${sysroot} ${CMAKE_COMMAND} --install ${root}/library)
  set(pc_directory ${sysroot}/usr/lib/pkgconfig)
  pkg_config_flags(flags ${pc_directory} SYSROOT ${sysroot} --cflags --libs)
  set(cxx ${root}/bin/c++ -fno-exceptions -fno-rtti)
  set(c99_flag "")
  if(option)
    set(c99_flag -DLDSHIM_C99_FUNCTIONS)
  endif()

  foreach(order IN LISTS std_caller_orders)
    std_caller_flag(order_flag ${order})
    set(program ${root}/std-caller-${order})
    run(${cxx} -std=c++11 ${c99_flag} ${order_flag} ${fixture}/std_caller.cpp -o ${program} ${flags} -lm)
    execute_process(COMMAND ${qemu} -L ${sysroot} ${program} RESULT_VARIABLE status OUTPUT_VARIABLE output
                    ERROR_VARIABLE output)
    message("${output}")
    if(NOT status EQUAL 0)
      message(FATAL_ERROR "the C++11 caller (${order}, LDSHIM_C99_FUNCTIONS=${option}) failed under ${qemu}")
    endif()
    execute_process(COMMAND ${READELF} --dynamic ${program} OUTPUT_VARIABLE dynamic COMMAND_ERROR_IS_FATAL ANY)
    # The library needed ahead of libc, whose copysignl and log10l it must precede.
    if(NOT dynamic MATCHES "\\[libldshim\\.so\\.1\\].*\\[libc\\.so\\.[0-9]+\\]" OR dynamic MATCHES "libstdc\\+\\+")
      message(FATAL_ERROR "${program} should need libldshim.so.1 ahead of libc, and no C++ library:\n${dynamic}")
    endif()
  endforeach()

  if(option)
    write_c99_three_forms_program(${root}/three-forms.cpp)
    pkg_config_flags(cppflags ${pc_directory} SYSROOT ${sysroot} --cflags)
    run(${cxx} -std=c++98 -fno-builtin ${cppflags} -c ${root}/three-forms.cpp -o ${root}/three-forms.o)
    run(${cxx} ${root}/three-forms.o -o ${root}/three-forms ${flags} -lm)
  else()
    expect_c99_call_refused(${root}/calls-cbrt ${cxx} -std=c++11 ${flags})
  endif()
endforeach()
