# SPDX-License-Identifier: MIT
# The library on a platform whose C library has no long-double math, as the
# library is meant for, reached the way real toolchains reach their C
# library's headers. The platform's <math.h> is no_long_double_math/include
# (this machine's header with the long-double names taken out), given as:
#   wrapper  a compiler wrapper that puts -nostdinc and -isystem for each of
#            the compiler's own directories ahead of every argument, the
#            fixture just ahead of the C library's directory (for C++, after
#            the C++ library's, so that <cmath>'s #include_next <math.h>
#            reaches it), as vendor SDKs do;
#   sysroot  a --sysroot (CMAKE_SYSROOT) whose C library headers are the
#            compiler's built-in system directories; on the host only, where
#            the compiler's headers lie in its sysroot (Debian's cross
#            compilers keep the target's outside it).
# Through each, the library is configured, built and installed (into a
# staging root), and callers that include <math.h> (C, with
# -Werror=implicit-function-declaration -fno-builtin) or <cmath> alone (C++)
# are built through the CMake package, pkg-config and by hand, and get the
# platform's results from the library. Also: configure asks again when the
# header changes, stops when there is no <math.h>, and the header stops a
# caller compiled for another long double. Callers built with
# LDSHIM_DIRECT_CALLS (ldshim::direct_calls, ldshim-direct-calls.pc) print
# what the plain ones print, and their objects call the platform functions;
# without it, the objects are those of a header without that branch. On the
# real platform (this build), the flags add no declarations and change no
# call's target.
#
# Its own arguments, beside the target's (see target_script.cmake): C_FLAGS
# and CXX_FLAGS. LDSHIM_C99_FUNCTIONS is this build's; the callers learn it
# from the CMake package and from ldshim.pc.
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/target_script.cmake)

set(fixture ${CMAKE_CURRENT_LIST_DIR}/no_long_double_math)
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})
set(install_prefix /opt/ldshim)

# The platform's header, copied so that a test below can change it.
set(platform_include ${WORK_DIR}/platform/include)
file(COPY ${fixture}/include/math.h DESTINATION ${platform_include})

# The compilers' commands: the compiler, its target and the flags.
set(c_command ${target_c_compiler})
set(cxx_command ${target_cxx_compiler})

# The compiler's built-in header directories for `language` (c or c++), in order.
function(builtin_include_dirs output language)
  execute_process(COMMAND ${ARGN} -x${language} -E -v - INPUT_FILE /dev/null
                  OUTPUT_QUIET ERROR_VARIABLE listing COMMAND_ERROR_IS_FATAL ANY)
  string(REGEX MATCH "#include <\\.\\.\\.> search starts here:\n(.*)End of search list" ignored "${listing}")
  string(REGEX REPLACE "\n *" ";" dirs "\n${CMAKE_MATCH_1}")
  list(FILTER dirs EXCLUDE REGEX "^$")
  set(${output} ${dirs} PARENT_SCOPE)
endfunction()

# (a) The wrapper: for each language a script that runs the compiler with
# -nostdinc and its directories, the fixture ahead of the first that holds
# the C library's math.h (one with math.h and no cmath: not the C++ library's).
foreach(language c c++)
  if(language STREQUAL "c")
    set(real ${C_COMPILER})
    set(command ${c_command})
    set(wrapper ${WORK_DIR}/wrapper/cc)
  else()
    set(real ${CXX_COMPILER})
    set(command ${cxx_command})
    set(wrapper ${WORK_DIR}/wrapper/c++)
  endif()
  builtin_include_dirs(dirs ${language} ${command})
  set(flags -nostdinc)
  set(placed FALSE)
  foreach(dir IN LISTS dirs)
    file(REAL_PATH ${dir} dir)
    if(NOT placed AND EXISTS ${dir}/math.h AND NOT EXISTS ${dir}/cmath)
      list(APPEND flags -isystem ${platform_include})
      set(placed TRUE)
    endif()
    list(APPEND flags -isystem ${dir})
  endforeach()
  if(NOT placed)
    message(FATAL_ERROR "no C library math.h among ${command}'s directories: ${dirs}")
  endif()
  list(JOIN flags " " flags)
  file(CONFIGURE OUTPUT ${wrapper} CONTENT "#!/bin/sh\nexec ${real} ${flags} \"$@\"\n")
  file(CHMOD ${wrapper} PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
endforeach()

# (b) The sysroot: the host's own root, its multiarch header directory (the
# first the compiler searches there) a copy of links with the fixture's math.h
# added, which then reaches the real one in <sysroot>/usr/include.
set(models wrapper)
if(NOT TOOLCHAIN_FILE)
  list(APPEND models sysroot)
  set(sysroot ${WORK_DIR}/sysroot)
  execute_process(COMMAND ${C_COMPILER} -print-multiarch OUTPUT_VARIABLE multiarch OUTPUT_STRIP_TRAILING_WHITESPACE
                  COMMAND_ERROR_IS_FATAL ANY)
  file(MAKE_DIRECTORY ${sysroot}/usr/include/${multiarch})
  foreach(dir lib lib64 usr/lib usr/lib64 usr/libexec)
    if(EXISTS /${dir})
      file(CREATE_LINK /${dir} ${sysroot}/${dir} SYMBOLIC)
    endif()
  endforeach()
  file(GLOB entries RELATIVE /usr/include /usr/include/*)
  foreach(entry IN LISTS entries)
    if(NOT entry STREQUAL multiarch)
      file(CREATE_LINK /usr/include/${entry} ${sysroot}/usr/include/${entry} SYMBOLIC)
    endif()
  endforeach()
  file(GLOB entries RELATIVE /usr/include/${multiarch} /usr/include/${multiarch}/*)
  foreach(entry IN LISTS entries)
    file(CREATE_LINK /usr/include/${multiarch}/${entry} ${sysroot}/usr/include/${multiarch}/${entry} SYMBOLIC)
  endforeach()
  file(CREATE_LINK ${platform_include}/math.h ${sysroot}/usr/include/${multiarch}/math.h SYMBOLIC)
endif()

# Each model's toolchain file: this build's (if any), then the model's compilers or sysroot.
foreach(model IN LISTS models)
  set(content "")
  if(TOOLCHAIN_FILE)
    set(content "include(${TOOLCHAIN_FILE})\n")
  endif()
  if(model STREQUAL "wrapper")
    string(APPEND content "set(CMAKE_C_COMPILER ${WORK_DIR}/wrapper/cc)\nset(CMAKE_CXX_COMPILER ${WORK_DIR}/wrapper/c++)\n")
  else()
    string(APPEND content "set(CMAKE_C_COMPILER ${C_COMPILER})\nset(CMAKE_CXX_COMPILER ${CXX_COMPILER})\n"
                          "set(CMAKE_SYSROOT ${sysroot})\n")
  endif()
  file(WRITE ${WORK_DIR}/${model}.cmake "${content}")
endforeach()
set(model_args -G ${GENERATOR} "-DCMAKE_C_FLAGS=${C_FLAGS}" "-DCMAKE_CXX_FLAGS=${CXX_FLAGS}")
if(TOOLCHAIN_FILE)
  list(APPEND model_args -DLDSHIM_TARGET=${LDSHIM_TARGET} -DLDSHIM_COMPILER=${LDSHIM_COMPILER})
endif()

# ldshim's pkg-config flags from the ldshim.pc in `directory` (or those of
# the PACKAGE given), with pkg-config's further arguments, in the sysroot
# given with SYSROOT.
function(pkg_config_flags output directory)
  cmake_parse_arguments(PARSE_ARGV 2 ARG "" "SYSROOT;PACKAGE" "")
  if(NOT ARG_PACKAGE)
    set(ARG_PACKAGE ldshim)
  endif()
  set(environment PKG_CONFIG_PATH=${directory} PKG_CONFIG_LIBDIR=${directory})
  if(ARG_SYSROOT)
    list(APPEND environment PKG_CONFIG_SYSROOT_DIR=${ARG_SYSROOT})
  endif()
  execute_process(COMMAND ${CMAKE_COMMAND} -E env ${environment} ${PKG_CONFIG} ${ARG_UNPARSED_ARGUMENTS} ${ARG_PACKAGE}
                  OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
  separate_arguments(flags UNIX_COMMAND "${flags}")
  set(${output} ${flags} PARENT_SCOPE)
endfunction()

# Builds caller.c and caller.cpp with the C and C++ compiler commands and the
# flags given, as `name`-c and `name`-cpp, and runs them with `libdir` on the
# loader's path; their output in c_output and cpp_output.
function(build_and_run_callers name libdir c_compiler cxx_compiler)
  run(${c_compiler} -Werror=implicit-function-declaration -fno-builtin -I${SOURCE_DIR}/cmake ${c99_flag} ${fixture}/caller.c
      -o ${WORK_DIR}/${name}-c ${ARGN} -lm -ldl)
  run(${cxx_compiler} -fno-builtin -I${SOURCE_DIR}/cmake ${c99_flag} ${fixture}/caller.cpp -o ${WORK_DIR}/${name}-cpp ${ARGN} -lm -ldl)
  run_on_target(c_output ${WORK_DIR}/${name}-c ${libdir})
  run_on_target(cpp_output ${WORK_DIR}/${name}-cpp ${libdir})
  set(c_output "${c_output}" PARENT_SCOPE)
  set(cpp_output "${cpp_output}" PARENT_SCOPE)
endfunction()

# Fails unless a caller built with LDSHIM_DIRECT_CALLS printed what the plain one did.
function(expect_same_output what plain direct)
  if(NOT plain STREQUAL direct)
    message(FATAL_ERROR "${what} with LDSHIM_DIRECT_CALLS printed\n${direct}\nwhere the plain one printed\n${plain}")
  endif()
endfunction()

foreach(model IN LISTS models)
  message("=== ${model} ===")
  set(library ${WORK_DIR}/${model}-library)
  set(configure_library ${CMAKE_COMMAND} -S ${SOURCE_DIR} -B ${library} ${model_args}
      -DCMAKE_TOOLCHAIN_FILE=${WORK_DIR}/${model}.cmake -DBUILD_TESTING=OFF -DCMAKE_INSTALL_PREFIX=${install_prefix}
      -DCMAKE_INSTALL_LIBDIR=lib -DLDSHIM_C99_FUNCTIONS=${LDSHIM_C99_FUNCTIONS})
  run(${configure_library})
  if(model STREQUAL "wrapper")
    # Configure asks again: with every name declared, no header; then back.
    file(RENAME ${platform_include}/math.h ${WORK_DIR}/platform/math.h)
    file(WRITE ${platform_include}/math.h "#include_next <math.h>\n")
    run(${configure_library})
    if(EXISTS ${library}/declarations)
      message(FATAL_ERROR "a configure after <math.h> came to declare every name still added declarations")
    endif()
    file(RENAME ${WORK_DIR}/platform/math.h ${platform_include}/math.h)
    run(${configure_library})
  endif()
  if(NOT EXISTS ${library}/declarations/math.h OR NOT EXISTS ${library}/declarations/cmath)
    message(FATAL_ERROR "the library generated no declarations for a <math.h> that has none")
  endif()
  run(${CMAKE_COMMAND} --build ${library})
  if(model STREQUAL "sysroot")
    set(root ${sysroot})
    set(c_compiler ${c_command} --sysroot=${sysroot})
    set(cxx_compiler ${cxx_command} --sysroot=${sysroot})
  else()
    set(root ${WORK_DIR}/staging)
    set(c_compiler ${WORK_DIR}/wrapper/cc ${c_flags})
    set(cxx_compiler ${WORK_DIR}/wrapper/c++ ${cxx_flags})
    if(C_COMPILER_TARGET)
      list(INSERT c_compiler 1 --target=${C_COMPILER_TARGET})
      list(INSERT cxx_compiler 1 --target=${C_COMPILER_TARGET})
    endif()
  endif()
  run(${CMAKE_COMMAND} -E env DESTDIR=${root} ${CMAKE_COMMAND} --install ${library})
  set(prefix ${root}${install_prefix})
  # A library built with the rest of C99's functions says so; the callers then call those too.
  pkg_config_flags(c99_functions ${prefix}/lib/pkgconfig --variable=c99_functions)
  set(c99_flag "")
  if(c99_functions STREQUAL "yes")
    set(c99_flag -DLDSHIM_C99_FUNCTIONS)
  endif()

  # Through the CMake package: C and C++.
  set(callers ${WORK_DIR}/${model}-callers)
  run(${CMAKE_COMMAND} -S ${fixture} -B ${callers} ${model_args} -DCMAKE_TOOLCHAIN_FILE=${WORK_DIR}/${model}.cmake
      -Dldshim_DIR=${prefix}/lib/cmake/ldshim)
  run(${CMAKE_COMMAND} --build ${callers})
  run_on_target(plain_c_output ${callers}/caller_c ${prefix}/lib)
  run_on_target(plain_cpp_output ${callers}/caller_cpp ${prefix}/lib)
  run_on_target(direct_c_output ${callers}/caller_c_direct ${prefix}/lib)
  run_on_target(direct_cpp_output ${callers}/caller_cpp_direct ${prefix}/lib)
  expect_same_output("the C caller through ldshim::direct_calls" "${plain_c_output}" "${direct_c_output}")
  expect_same_output("the C++ caller through ldshim::direct_calls" "${plain_cpp_output}" "${direct_cpp_output}")

  # Through pkg-config: in the sysroot, as pkgconf gives it and as
  # freedesktop's pkg-config 0.29 would (its rule, modelled: the sysroot
  # before every -I and -L that begins with "/"); the staged install, which
  # lies elsewhere than its prefix, through pkgconf's --define-prefix.
  if(model STREQUAL "sysroot")
    pkg_config_flags(pc_flags ${prefix}/lib/pkgconfig --cflags --libs SYSROOT ${sysroot})
    build_and_run_callers(${model}-pkgconf ${prefix}/lib "${c_compiler}" "${cxx_compiler}" ${pc_flags})
    pkg_config_flags(raw_flags ${prefix}/lib/pkgconfig --cflags --libs)
    list(TRANSFORM raw_flags REPLACE "^-([IL])/" "-\\1${sysroot}/")
    build_and_run_callers(${model}-pkg-config-0.29 ${prefix}/lib "${c_compiler}" "${cxx_compiler}" ${raw_flags})
  else()
    pkg_config_flags(pc_flags ${prefix}/lib/pkgconfig --define-prefix --cflags --libs)
    build_and_run_callers(${model}-pkgconf ${prefix}/lib "${c_compiler}" "${cxx_compiler}" ${pc_flags})
    pkg_config_flags(pc_flags ${prefix}/lib/pkgconfig --define-prefix --cflags --libs PACKAGE ldshim-direct-calls)
    if(NOT "-DLDSHIM_DIRECT_CALLS" IN_LIST pc_flags)
      message(FATAL_ERROR "ldshim-direct-calls.pc gives no -DLDSHIM_DIRECT_CALLS: ${pc_flags}")
    endif()
    build_and_run_callers(${model}-pkgconf-direct ${prefix}/lib "${c_compiler}" "${cxx_compiler}" ${pc_flags})
    expect_same_output("the C caller through ldshim-direct-calls.pc" "${plain_c_output}" "${c_output}")
    expect_same_output("the C++ caller through ldshim-direct-calls.pc" "${plain_cpp_output}" "${cpp_output}")
  endif()

  # By hand, as the README gives it.
  build_and_run_callers(${model}-by-hand ${prefix}/lib "${c_compiler}" "${cxx_compiler}" -I${prefix}/include/ldshim
                        -L${prefix}/lib -lldshim)
endforeach()

# The callers' objects, compiled against the last model's installed header.
# With LDSHIM_DIRECT_CALLS, the names the header gives assembler names (read
# from it: the forwarding members among the names it declares) are not
# referred to (nexttowardl's calls are nextafter's); hypotl still is. The C++
# caller is compiled without -fno-builtin, as most code is: with it, GCC's
# std:: overloads for long double call the l-named function, as Clang's
# always do, and those calls go to the library.
set(header ${prefix}/include/ldshim/math.h)
file(READ ${header} text)
string(REGEX MATCHALL "\\([a-z0-9_]+\\)\\([^\n]*\\) __asm__\\(LDSHIM_LABEL \"[a-z0-9_]+\"\\)" labelled "${text}")
set(labelled_names "")
set(platform_names "")
foreach(declaration IN LISTS labelled)
  string(REGEX MATCH "^\\(([a-z0-9_]+)\\).*\"([a-z0-9_]+)\"" ignored "${declaration}")
  list(APPEND labelled_names ${CMAKE_MATCH_1})
  list(APPEND platform_names ${CMAKE_MATCH_2})
endforeach()
set(expected_labels sinl=sin modfl=modf)
if(c99_flag)
  list(APPEND expected_labels nexttowardl=nextafter lroundl=lround)
endif()
foreach(label IN LISTS expected_labels)
  string(REPLACE "=" ";" label ${label})
  list(GET label 0 name)
  list(GET label 1 platform)
  list(FIND labelled_names ${name} at)
  if(at EQUAL -1)
    message(FATAL_ERROR "${header} gives ${name} no assembler name:\n${labelled}")
  endif()
  list(GET platform_names ${at} bound)
  if(NOT bound STREQUAL platform)
    message(FATAL_ERROR "${header} binds ${name} to ${bound}, not ${platform}")
  endif()
endforeach()
foreach(name fabsl hypotl)
  if(name IN_LIST labelled_names)
    message(FATAL_ERROR "${header} gives ${name}, which the library computes, an assembler name")
  endif()
endforeach()
execute_process(COMMAND ${c_compiler} -dM -E -xc - INPUT_FILE /dev/null OUTPUT_VARIABLE compiler_macros
                COMMAND_ERROR_IS_FATAL ANY)
set(is_clang FALSE)
if(compiler_macros MATCHES "#define __clang__ ")
  set(is_clang TRUE)
endif()
# The undefined names of caller.c (lang c) or caller.cpp (c++) compiled with
# the flags given.
function(caller_object_references output lang object)
  if(lang STREQUAL "c")
    run(${c_compiler} -fno-builtin -I${SOURCE_DIR}/cmake ${c99_flag} -c ${fixture}/caller.c -o ${object} ${ARGN})
  else()
    run(${cxx_compiler} -I${SOURCE_DIR}/cmake ${c99_flag} -c ${fixture}/caller.cpp -o ${object} ${ARGN})
  endif()
  execute_process(COMMAND ${NM} --undefined-only --format=just-symbols ${object} OUTPUT_VARIABLE undefined
                  COMMAND_ERROR_IS_FATAL ANY)
  string(REGEX REPLACE "\n" ";" undefined "${undefined}")
  set(${output} ${undefined} PARENT_SCOPE)
endfunction()
# The installed headers without their direct-call branch, as they were before there was one.
foreach(name math.h cmath)
  file(READ ${prefix}/include/ldshim/${name} text)
  string(REGEX REPLACE "#if defined\\(LDSHIM_DIRECT_CALLS\\)[^#]*#endif\n" "" text "${text}")
  file(WRITE ${WORK_DIR}/without-branch/${name} "${text}")
endforeach()
foreach(lang c c++)
  caller_object_references(plain ${lang} ${WORK_DIR}/caller-${lang}-plain.o -I${prefix}/include/ldshim)
  caller_object_references(before ${lang} ${WORK_DIR}/caller-${lang}-before.o -I${WORK_DIR}/without-branch)
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${WORK_DIR}/caller-${lang}-plain.o
                          ${WORK_DIR}/caller-${lang}-before.o RESULT_VARIABLE differs)
  if(differs)
    message(FATAL_ERROR "without LDSHIM_DIRECT_CALLS, the ${lang} caller's object differs from one compiled with a "
                        "header that has no direct-call branch")
  endif()
  caller_object_references(direct ${lang} ${WORK_DIR}/caller-${lang}-direct.o -I${prefix}/include/ldshim
                           -DLDSHIM_DIRECT_CALLS)
  list(JOIN labelled_names "|" pattern)
  set(referred ${direct})
  list(FILTER referred INCLUDE REGEX "^(${pattern})$")
  if(lang STREQUAL "c++" AND is_clang)
    # Clang's std::sin(long double) calls sinl whatever its assembler name: the library's.
    if(NOT "sinl" IN_LIST direct)
      message(FATAL_ERROR "Clang's std::sin(long double) no longer calls sinl; the C++ caller refers to: ${direct}")
    endif()
    list(REMOVE_ITEM referred sinl powl)
  endif()
  if(referred)
    message(FATAL_ERROR "with LDSHIM_DIRECT_CALLS, the ${lang} caller still refers to ${referred}")
  endif()
  if(NOT "hypotl" IN_LIST direct)
    message(FATAL_ERROR "with LDSHIM_DIRECT_CALLS, the ${lang} caller should still refer to hypotl: ${direct}")
  endif()
  if(lang STREQUAL "c" AND c99_flag AND (NOT "nextafter" IN_LIST direct OR "nexttoward" IN_LIST direct))
    message(FATAL_ERROR "with LDSHIM_DIRECT_CALLS, nexttowardl's calls should be nextafter's: ${direct}")
  endif()
endforeach()
list(LENGTH labelled_names count)
message(STATUS "with LDSHIM_DIRECT_CALLS the callers call the platform functions of ${count} names directly; "
               "without it their objects are as before")

# A caller compiled for the compiler's own long double, where that is not the
# library's, is stopped by the header, which says what to add.
set(native_c_compiler ${c_compiler})
list(FILTER native_c_compiler EXCLUDE REGEX "^-mlong-double-")
execute_process(COMMAND ${native_c_compiler} -dM -E -xc - INPUT_FILE /dev/null OUTPUT_VARIABLE native_macros
                COMMAND_ERROR_IS_FATAL ANY)
if(NOT native_macros MATCHES "#define __LDBL_MANT_DIG__ 53\n")
  execute_process(COMMAND ${native_c_compiler} -fno-builtin -I${SOURCE_DIR}/cmake -I${prefix}/include/ldshim
                          -c ${fixture}/caller.c -o ${WORK_DIR}/caller-other-long-double.o
                  RESULT_VARIABLE status ERROR_VARIABLE errors)
  if(status EQUAL 0 OR NOT errors MATCHES "ldshim was built for a long double of 53 significand bits[^\n]*-mlong-double-64")
    message(FATAL_ERROR "a caller compiled for another long double than the library's was not stopped:\n${errors}")
  endif()
  message(STATUS "a caller built for another long double is stopped: ${CMAKE_MATCH_0}")
endif()

# No <math.h> at all: configure stops and says so.
builtin_include_dirs(dirs c ${c_command})
list(GET dirs 0 compiler_include)
execute_process(COMMAND ${CMAKE_COMMAND} -S ${SOURCE_DIR} -B ${WORK_DIR}/no-math-h ${target_configure_args} -DBUILD_TESTING=OFF
                        "-DCMAKE_C_FLAGS=${C_FLAGS} -nostdinc -isystem ${compiler_include}" "-DCMAKE_CXX_FLAGS=${CXX_FLAGS}"
                RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(status EQUAL 0 OR NOT output MATCHES "finds no <math.h>")
  message(FATAL_ERROR "configure with no <math.h> did not stop with its message:\n${output}")
endif()
message(STATUS "with no <math.h>, configure stops: it says the compiler finds no <math.h>")

# The real platform: no declarations in this build, and the library's flags
# change nothing the caller's object refers to.
if(EXISTS ${BUILD_DIR}/declarations)
  message(FATAL_ERROR "this platform's <math.h> declares every entry point, yet the build added declarations")
endif()
# The names the caller's object refers to, compiled with `name` and the flags given.
function(caller_references output name)
  set(object ${WORK_DIR}/caller-real-${name}.o)
  run(${target_c_compiler} -fno-builtin -I${SOURCE_DIR}/cmake ${c99_flag} -c ${fixture}/caller.c -o ${object} ${ARGN})
  execute_process(COMMAND ${NM} --undefined-only ${object} OUTPUT_VARIABLE undefined COMMAND_ERROR_IS_FATAL ANY)
  set(${output} "${undefined}" PARENT_SCOPE)
endfunction()
pkg_config_flags(real_flags ${BUILD_DIR} --cflags)
caller_references(without plain)
caller_references(with with-flags ${real_flags})
if(NOT without STREQUAL with)
  message(FATAL_ERROR "the library's flags (${real_flags}) change the caller's references:\n${without}\nagainst\n${with}")
endif()
message(STATUS "on this platform the library's flags (${real_flags}) change no reference of the caller")
