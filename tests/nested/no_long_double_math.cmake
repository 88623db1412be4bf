# SPDX-License-Identifier: MIT
# The library on a C library without long-double math (docs/testing.md,
# no_long_double_math): the platform's <math.h> is no_long_double_math/include
# (this machine's, every long-double name taken out, for C++ too), reached as
# real toolchains reach their C library's headers, through two models:
#   wrapper  -nostdinc and -isystem for each of the compiler's directories
#            ahead of every argument, the fixture just ahead of the C
#            library's (for C++ after the C++ library's, so <cmath>'s
#            #include_next <math.h> reaches it), as vendor SDKs do;
#   sysroot  a --sysroot whose C library headers are the compiler's built-in
#            directories; host only (Debian's cross compilers keep the
#            target's headers outside their sysroot).
# This machine's <cmath> names C99's long-double functions (`using ::acoshl;`),
# as a C++ library configured where they are declared does.
# Each model's library is configured, built and staged; then the table's
# cases run in order, a failing one naming itself and its claim, the callers'
# output each entry point.
# Its own arguments, beside the target's (target_script.cmake): C_FLAGS,
# CXX_FLAGS. LDSHIM_C99_FUNCTIONS is this build's; the callers learn it from
# the CMake package and ldshim.pc.
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/target_script.cmake)

# The cases: name, then claim.
set(cases
  configure_follows_the_header
    "configure asks again when <math.h> changes, and adds no declarations once it declares every name"
  declarations_generated
    "a <math.h> that declares none of the names gets a generated math.h and cmath"
  cmake_package
    "C and C++ callers built through the CMake package get the platform's results from the library, with and without ldshim::direct_calls"
  subproject
    "callers built with ldshim as a subproject (add_subdirectory) do too"
  pkg_config
    "callers built with ldshim.pc's flags (pkgconf, pkg-config 0.29's sysroot rule, ldshim-direct-calls.pc) do too"
  by_hand
    "callers built with the README's flags by hand do too"
  std_overloads
    "a C++11 caller's std:: overloads for long double (<cmath> alone, <math.h> first, <cmath> first) give the double overloads' bits and call the library"
  cxx98_configure
    "a C++98 compile of <math.h> calling C99's float, double and long-double forms, given the include flags as preprocessor flags, builds and links"
  without_c99_option
    "without LDSHIM_C99_FUNCTIONS, C and C++ callers of C89's functions build and get the platform's results, and a call of one of C99's long-double overloads fails to link, naming the option"
  direct_call_labels
    "the header gives each forwarding member its platform function's assembler name for LDSHIM_DIRECT_CALLS, and the computed ones none"
  direct_call_objects
    "without LDSHIM_DIRECT_CALLS the callers' objects are as before the branch, and with it they call the platform functions"
  other_long_double
    "the header stops a caller compiled for another long double, saying what to add"
  no_math_h
    "with no <math.h> at all, configure stops and says so"
  real_platform
    "on this build's own platform the library's flags add no declarations and change no reference"
)

set(fixture ${CMAKE_CURRENT_LIST_DIR}/no_long_double_math)
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})
set(install_prefix /opt/ldshim)

# The case being checked, for fail().
set(current_case "setup")
function(fail text)
  message(FATAL_ERROR "case ${current_case} failed: ${current_claim}\n${text}")
endfunction()

# The platform's header, copied so that a case can change it.
set(platform_include ${WORK_DIR}/platform/include)
file(COPY ${fixture}/include/math.h DESTINATION ${platform_include})

# (a) The wrapper: for each language a script that runs the compiler with
# -nostdinc and its directories, the fixture ahead of the first that holds
# the C library's math.h (one with math.h and no cmath: not the C++ library's).
foreach(language c c++)
  if(language STREQUAL "c")
    set(real ${C_COMPILER})
    set(command ${target_c_compiler})
    set(wrapper ${WORK_DIR}/wrapper/cc)
  else()
    set(real ${CXX_COMPILER})
    set(command ${target_cxx_compiler})
    set(wrapper ${WORK_DIR}/wrapper/c++)
  endif()
  isolated_include_flags(flags ${language} BEFORE ${platform_include} ${command})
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

# Each model's compilers as commands, and the root its library is installed
# into: the sysroot itself, or a staging root for the wrapper.
foreach(model IN LISTS models)
  if(model STREQUAL "sysroot")
    set(${model}_root ${sysroot})
    set(${model}_c_compiler ${target_c_compiler} --sysroot=${sysroot})
    set(${model}_cxx_compiler ${target_cxx_compiler} --sysroot=${sysroot})
  else()
    set(${model}_root ${WORK_DIR}/staging)
    set(${model}_c_compiler ${WORK_DIR}/wrapper/cc ${c_flags})
    set(${model}_cxx_compiler ${WORK_DIR}/wrapper/c++ ${cxx_flags})
    if(C_COMPILER_TARGET)
      list(INSERT ${model}_c_compiler 1 --target=${C_COMPILER_TARGET})
      list(INSERT ${model}_cxx_compiler 1 --target=${C_COMPILER_TARGET})
    endif()
  endif()
  set(${model}_prefix ${${model}_root}${install_prefix})
endforeach()

# The library's configure command for a model, into `library`, with the option as given.
function(library_configure_command output model library c99)
  set(${output} ${CMAKE_COMMAND} -S ${SOURCE_DIR} -B ${library} ${model_args}
      -DCMAKE_TOOLCHAIN_FILE=${WORK_DIR}/${model}.cmake -DBUILD_TESTING=OFF -DCMAKE_INSTALL_PREFIX=${install_prefix}
      -DCMAKE_INSTALL_LIBDIR=lib -DLDSHIM_C99_FUNCTIONS=${c99} PARENT_SCOPE)
endfunction()

# Builds caller.c and caller.cpp (and std_caller.cpp both ways, unless
# NO_STD) with the C and C++ compiler commands and the flags given, as
# `name`-c, `name`-cpp and `name`-std..., and runs them with `libdir` on the
# loader's path; the first two's output in c_output and cpp_output.
function(build_and_run_callers name libdir c_compiler cxx_compiler)
  cmake_parse_arguments(PARSE_ARGV 4 ARG "NO_STD" "" "")
  set(flags ${ARG_UNPARSED_ARGUMENTS})
  run(${c_compiler} -Werror=implicit-function-declaration -fno-builtin -I${SOURCE_DIR}/cmake ${c99_flag} ${fixture}/caller.c
      -o ${WORK_DIR}/${name}-c ${flags} -lm -ldl)
  run(${cxx_compiler} -fno-builtin -I${SOURCE_DIR}/cmake ${c99_flag} ${fixture}/caller.cpp -o ${WORK_DIR}/${name}-cpp
      ${flags} -lm -ldl)
  run_on_target(c_output ${WORK_DIR}/${name}-c ${libdir})
  run_on_target(cpp_output ${WORK_DIR}/${name}-cpp ${libdir})
  if(NOT ARG_NO_STD)
    foreach(order IN LISTS std_caller_orders)
      std_caller_flag(order_flag ${order})
      run(${cxx_compiler} ${c99_flag} ${order_flag} ${fixture}/std_caller.cpp -o ${WORK_DIR}/${name}-std-${order} ${flags} -lm)
      run_on_target(ignored ${WORK_DIR}/${name}-std-${order} ${libdir})
    endforeach()
  endif()
  set(c_output "${c_output}" PARENT_SCOPE)
  set(cpp_output "${cpp_output}" PARENT_SCOPE)
endfunction()

# Fails unless a caller built with LDSHIM_DIRECT_CALLS printed what the plain one did.
function(expect_same_output what plain direct)
  if(NOT plain STREQUAL direct)
    fail("${what} with LDSHIM_DIRECT_CALLS printed\n${direct}\nwhere the plain one printed\n${plain}")
  endif()
endfunction()

# The names an object refers to, one a list element.
function(undefined_names output object)
  execute_process(COMMAND ${NM} --undefined-only --format=just-symbols ${object} OUTPUT_VARIABLE undefined
                  COMMAND_ERROR_IS_FATAL ANY)
  string(REGEX REPLACE "\n" ";" undefined "${undefined}")
  set(${output} ${undefined} PARENT_SCOPE)
endfunction()

# Setup: each model's library configured, built and installed.
foreach(model IN LISTS models)
  message("=== setup: the ${model} model's library ===")
  library_configure_command(configure_library ${model} ${WORK_DIR}/${model}-library ${LDSHIM_C99_FUNCTIONS})
  set(${model}_configure ${configure_library})
  run(${configure_library})
  run(${CMAKE_COMMAND} --build ${WORK_DIR}/${model}-library)
  run(${CMAKE_COMMAND} -E env DESTDIR=${${model}_root} ${CMAKE_COMMAND} --install ${WORK_DIR}/${model}-library)
endforeach()
# A library built with the rest of C99's functions says so; the callers then call those too.
list(GET models 0 first_model)
pkg_config_flags(c99_functions ${${first_model}_prefix}/lib/pkgconfig --variable=c99_functions)
set(c99_flag "")
if(c99_functions STREQUAL "yes")
  set(c99_flag -DLDSHIM_C99_FUNCTIONS)
endif()

function(case_configure_follows_the_header)
  set(library ${WORK_DIR}/wrapper-library)
  file(RENAME ${platform_include}/math.h ${WORK_DIR}/platform/math.h)
  file(WRITE ${platform_include}/math.h "#include_next <math.h>\n")
  run(${wrapper_configure})
  if(EXISTS ${library}/declarations)
    fail("a configure after <math.h> came to declare every name still added declarations (${library}/declarations)")
  endif()
  file(RENAME ${WORK_DIR}/platform/math.h ${platform_include}/math.h)
  run(${wrapper_configure})
  if(NOT EXISTS ${library}/declarations/math.h)
    fail("a configure after <math.h> came to lack the names again added no declarations")
  endif()
endfunction()

function(case_declarations_generated)
  foreach(model IN LISTS models)
    foreach(header math.h cmath)
      if(NOT EXISTS ${${model}_prefix}/include/ldshim/${header})
        fail("the ${model} model's library installed no include/ldshim/${header}")
      endif()
    endforeach()
  endforeach()
endfunction()

function(case_cmake_package)
  foreach(model IN LISTS models)
    set(prefix ${${model}_prefix})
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
    run_on_target(ignored ${callers}/std_caller ${prefix}/lib)
    run_on_target(ignored ${callers}/std_caller_math_h_first ${prefix}/lib)
    run_on_target(ignored ${callers}/std_caller_cmath_first ${prefix}/lib)
    # What the plain callers print, for the cases that compare with it.
    set(${model}_plain_c_output "${plain_c_output}" PARENT_SCOPE)
    set(${model}_plain_cpp_output "${plain_cpp_output}" PARENT_SCOPE)
  endforeach()
endfunction()

function(case_subproject)
  set(callers ${WORK_DIR}/subproject-callers)
  run(${CMAKE_COMMAND} -S ${fixture} -B ${callers} ${model_args} -DCMAKE_TOOLCHAIN_FILE=${WORK_DIR}/${first_model}.cmake
      -DLDSHIM_SOURCE_DIR=${SOURCE_DIR} -DLDSHIM_C99_FUNCTIONS=${LDSHIM_C99_FUNCTIONS})
  run(${CMAKE_COMMAND} --build ${callers})
  foreach(program caller_c caller_cpp caller_c_direct caller_cpp_direct std_caller std_caller_math_h_first
                  std_caller_cmath_first)
    run_on_target(ignored ${callers}/${program} ${callers}/ldshim)
  endforeach()
endfunction()

# Through pkg-config: in the sysroot, as pkgconf gives it and as
# freedesktop's pkg-config 0.29 would (its rule, modelled: the sysroot
# before every -I and -L that begins with "/"); the staged install, which
# lies elsewhere than its prefix, through pkgconf's --define-prefix.
function(case_pkg_config)
  foreach(model IN LISTS models)
    set(prefix ${${model}_prefix})
    set(c "${${model}_c_compiler}")
    set(cxx "${${model}_cxx_compiler}")
    if(model STREQUAL "sysroot")
      pkg_config_flags(pc_flags ${prefix}/lib/pkgconfig --cflags --libs SYSROOT ${sysroot})
      build_and_run_callers(${model}-pkgconf ${prefix}/lib "${c}" "${cxx}" ${pc_flags})
      pkg_config_flags(raw_flags ${prefix}/lib/pkgconfig --cflags --libs)
      list(TRANSFORM raw_flags REPLACE "^-([IL])/" "-\\1${sysroot}/")
      build_and_run_callers(${model}-pkg-config-0.29 ${prefix}/lib "${c}" "${cxx}" ${raw_flags} NO_STD)
    else()
      pkg_config_flags(pc_flags ${prefix}/lib/pkgconfig --define-prefix --cflags --libs)
      build_and_run_callers(${model}-pkgconf ${prefix}/lib "${c}" "${cxx}" ${pc_flags})
      pkg_config_flags(pc_flags ${prefix}/lib/pkgconfig --define-prefix --cflags --libs PACKAGE ldshim-direct-calls)
      if(NOT "-DLDSHIM_DIRECT_CALLS" IN_LIST pc_flags)
        fail("ldshim-direct-calls.pc gives no -DLDSHIM_DIRECT_CALLS: ${pc_flags}")
      endif()
      build_and_run_callers(${model}-pkgconf-direct ${prefix}/lib "${c}" "${cxx}" ${pc_flags} NO_STD)
      expect_same_output("the C caller through ldshim-direct-calls.pc" "${${model}_plain_c_output}" "${c_output}")
      expect_same_output("the C++ caller through ldshim-direct-calls.pc" "${${model}_plain_cpp_output}" "${cpp_output}")
    endif()
  endforeach()
endfunction()

function(case_by_hand)
  foreach(model IN LISTS models)
    set(prefix ${${model}_prefix})
    build_and_run_callers(${model}-by-hand ${prefix}/lib "${${model}_c_compiler}" "${${model}_cxx_compiler}"
                          -I${prefix}/include/ldshim -L${prefix}/lib -lldshim NO_STD)
  endforeach()
endfunction()

# The std:: caller's object refers to the library's names for its long-double
# overloads (no more is asked: a compiler may inline fabsl or copysignl), and
# the plain caller, linked the same way, finds every name in the library.
function(case_std_overloads)
  set(object ${WORK_DIR}/std-caller.o)
  run(${wrapper_cxx_compiler} ${c99_flag} -I${wrapper_prefix}/include/ldshim -c ${fixture}/std_caller.cpp -o ${object})
  undefined_names(referred ${object})
  set(wanted sinl powl frexpl ldexpl modfl)
  if(c99_flag)
    list(APPEND wanted hypotl acoshl cbrtl lroundl llrintl remquol nexttowardl tgammal)
  endif()
  foreach(name IN LISTS wanted)
    if(NOT name IN_LIST referred)
      fail("the std:: caller's long-double overload of ${name} does not call ${name}: it refers to ${referred}")
    endif()
  endforeach()
endfunction()

# What a C++ library's configure compiles to decide whether <cmath> names
# C99's functions: every one in its three forms, through <math.h>, as C++98.
function(case_cxx98_configure)
  if(NOT c99_flag)
    message("not checked: this build has no LDSHIM_C99_FUNCTIONS")
    return()
  endif()
  write_c99_three_forms_program(${WORK_DIR}/cxx98.cpp)
  pkg_config_flags(cppflags ${wrapper_prefix}/lib/pkgconfig --define-prefix --cflags)
  pkg_config_flags(libs ${wrapper_prefix}/lib/pkgconfig --define-prefix --libs)
  run(${wrapper_cxx_compiler} -std=c++98 -fno-builtin ${cppflags} -c ${WORK_DIR}/cxx98.cpp -o ${WORK_DIR}/cxx98.o)
  run(${wrapper_cxx_compiler} ${WORK_DIR}/cxx98.o -o ${WORK_DIR}/cxx98 ${libs} -lm)
endfunction()

# A library built without the option: its C callers, its C++ callers of
# C89's functions (C++11 and C++98), and a C++ call of std::cbrt(long double).
function(case_without_c99_option)
  if(c99_flag)
    set(library ${WORK_DIR}/without-c99-library)
    set(root ${WORK_DIR}/without-c99-staging)
    library_configure_command(configure ${first_model} ${library} OFF)
    run(${configure})
    run(${CMAKE_COMMAND} --build ${library})
    run(${CMAKE_COMMAND} -E env DESTDIR=${root} ${CMAKE_COMMAND} --install ${library})
  else()
    set(root ${${first_model}_root})
  endif()
  set(prefix ${root}${install_prefix})
  set(c99_flag "")
  pkg_config_flags(pc_flags ${prefix}/lib/pkgconfig --define-prefix --cflags --libs)
  build_and_run_callers(without-c99 ${prefix}/lib "${${first_model}_c_compiler}" "${${first_model}_cxx_compiler}"
                        ${pc_flags})
  run(${${first_model}_cxx_compiler} -std=c++98 ${fixture}/std_caller.cpp -o ${WORK_DIR}/without-c99-std-cxx98
      ${pc_flags} -lm)
  run_on_target(ignored ${WORK_DIR}/without-c99-std-cxx98 ${prefix}/lib)
  expect_c99_call_refused(${WORK_DIR}/calls-cbrt ${${first_model}_cxx_compiler} ${pc_flags})
endfunction()

# The callers' objects, against the first model's installed header: with
# LDSHIM_DIRECT_CALLS no name the header gives an assembler name (the
# forwarding members it declares) is referred to (nexttowardl's calls are
# nextafter's); hypotl still is. The C++ caller has no -fno-builtin, as most
# code: with it GCC's std:: overloads call sinl and the like, as Clang's
# always do (docs/behaviour.md, "Direct calls").
set(header ${${first_model}_prefix}/include/ldshim/math.h)
file(READ ${header} header_text)
string(REGEX MATCHALL "\\([a-z0-9_]+\\)\\([^\n]*\\) __asm__\\(LDSHIM_LABEL \"[a-z0-9_]+\"\\)" labelled "${header_text}")
set(labelled_names "")
set(platform_names "")
foreach(declaration IN LISTS labelled)
  string(REGEX MATCH "^\\(([a-z0-9_]+)\\).*\"([a-z0-9_]+)\"" ignored "${declaration}")
  list(APPEND labelled_names ${CMAKE_MATCH_1})
  list(APPEND platform_names ${CMAKE_MATCH_2})
endforeach()

function(case_direct_call_labels)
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
      fail("${header} gives ${name} no assembler name:\n${labelled}")
    endif()
    list(GET platform_names ${at} bound)
    if(NOT bound STREQUAL platform)
      fail("${header} binds ${name} to ${bound}, not ${platform}")
    endif()
  endforeach()
  foreach(name fabsl hypotl)
    if(name IN_LIST labelled_names)
      fail("${header} gives ${name}, which the library computes, an assembler name")
    endif()
  endforeach()
endfunction()

# The undefined names of caller.c (lang c) or caller.cpp (c++) compiled with
# the flags given.
function(caller_object_references output lang object)
  if(lang STREQUAL "c")
    run(${${first_model}_c_compiler} -fno-builtin -I${SOURCE_DIR}/cmake ${c99_flag} -c ${fixture}/caller.c -o ${object}
        ${ARGN})
  else()
    run(${${first_model}_cxx_compiler} -I${SOURCE_DIR}/cmake ${c99_flag} -c ${fixture}/caller.cpp -o ${object} ${ARGN})
  endif()
  undefined_names(undefined ${object})
  set(${output} ${undefined} PARENT_SCOPE)
endfunction()

function(case_direct_call_objects)
  set(prefix ${${first_model}_prefix})
  execute_process(COMMAND ${${first_model}_c_compiler} -dM -E -xc - INPUT_FILE /dev/null
                  OUTPUT_VARIABLE compiler_macros COMMAND_ERROR_IS_FATAL ANY)
  set(is_clang FALSE)
  if(compiler_macros MATCHES "#define __clang__ ")
    set(is_clang TRUE)
  endif()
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
      fail("without LDSHIM_DIRECT_CALLS, the ${lang} caller's object differs from one compiled with a header "
           "that has no direct-call branch")
    endif()
    caller_object_references(direct ${lang} ${WORK_DIR}/caller-${lang}-direct.o -I${prefix}/include/ldshim
                             -DLDSHIM_DIRECT_CALLS)
    list(JOIN labelled_names "|" pattern)
    set(referred ${direct})
    list(FILTER referred INCLUDE REGEX "^(${pattern})$")
    if(lang STREQUAL "c++" AND is_clang)
      # Clang's std::sin(long double) calls sinl whatever its assembler name: the library's.
      if(NOT "sinl" IN_LIST direct)
        fail("Clang's std::sin(long double) no longer calls sinl; the C++ caller refers to: ${direct}")
      endif()
      list(REMOVE_ITEM referred sinl powl)
    endif()
    if(referred)
      fail("with LDSHIM_DIRECT_CALLS, the ${lang} caller still refers to ${referred}")
    endif()
    if(NOT "hypotl" IN_LIST direct)
      fail("with LDSHIM_DIRECT_CALLS, the ${lang} caller should still refer to hypotl: ${direct}")
    endif()
    if(lang STREQUAL "c" AND c99_flag AND (NOT "nextafter" IN_LIST direct OR "nexttoward" IN_LIST direct))
      fail("with LDSHIM_DIRECT_CALLS, nexttowardl's calls should be nextafter's: ${direct}")
    endif()
  endforeach()
  list(LENGTH labelled_names count)
  message(STATUS "with LDSHIM_DIRECT_CALLS the callers call the platform functions of ${count} names directly; "
                 "without it their objects are as before")
endfunction()

# A caller compiled for the compiler's own long double, where that is not the
# library's, is stopped by the header, which says what to add.
function(case_other_long_double)
  set(native_c_compiler ${${first_model}_c_compiler})
  list(FILTER native_c_compiler EXCLUDE REGEX "^-mlong-double-")
  execute_process(COMMAND ${native_c_compiler} -dM -E -xc - INPUT_FILE /dev/null OUTPUT_VARIABLE native_macros
                  COMMAND_ERROR_IS_FATAL ANY)
  if(native_macros MATCHES "#define __LDBL_MANT_DIG__ 53\n")
    message("not checked: the compiler's own long double is the library's")
    return()
  endif()
  execute_process(COMMAND ${native_c_compiler} -fno-builtin -I${SOURCE_DIR}/cmake
                          -I${${first_model}_prefix}/include/ldshim -c ${fixture}/caller.c
                          -o ${WORK_DIR}/caller-other-long-double.o
                  RESULT_VARIABLE status ERROR_VARIABLE errors)
  if(status EQUAL 0 OR NOT errors MATCHES "ldshim was built for a long double of 53 significand bits[^\n]*-mlong-double-64")
    fail("a caller compiled for another long double than the library's was not stopped:\n${errors}")
  endif()
  message(STATUS "a caller built for another long double is stopped: ${CMAKE_MATCH_0}")
endfunction()

function(case_no_math_h)
  builtin_include_dirs(dirs c ${target_c_compiler})
  list(GET dirs 0 compiler_include)
  execute_process(COMMAND ${CMAKE_COMMAND} -S ${SOURCE_DIR} -B ${WORK_DIR}/no-math-h ${target_configure_args}
                          -DBUILD_TESTING=OFF "-DCMAKE_C_FLAGS=${C_FLAGS} -nostdinc -isystem ${compiler_include}"
                          "-DCMAKE_CXX_FLAGS=${CXX_FLAGS}"
                  RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
  if(status EQUAL 0 OR NOT output MATCHES "finds no <math.h>")
    fail("configure with no <math.h> did not stop with its message:\n${output}")
  endif()
  message(STATUS "with no <math.h>, configure stops: it says the compiler finds no <math.h>")
endfunction()

# The real platform: no declarations in this build, and the library's flags
# change nothing the caller's object refers to.
function(case_real_platform)
  if(EXISTS ${BUILD_DIR}/declarations)
    fail("this platform's <math.h> declares every entry point, yet the build added declarations")
  endif()
  pkg_config_flags(real_flags ${BUILD_DIR} --cflags)
  foreach(variant plain with_flags)
    set(flags "")
    if(variant STREQUAL "with_flags")
      set(flags ${real_flags})
    endif()
    set(object ${WORK_DIR}/caller-real-${variant}.o)
    run(${target_c_compiler} -fno-builtin -I${SOURCE_DIR}/cmake ${c99_flag} -c ${fixture}/caller.c -o ${object} ${flags})
    undefined_names(${variant} ${object})
  endforeach()
  if(NOT plain STREQUAL with_flags)
    fail("the library's flags (${real_flags}) change the caller's references:\n${plain}\nagainst\n${with_flags}")
  endif()
  message(STATUS "on this platform the library's flags (${real_flags}) change no reference of the caller")
endfunction()

# The cases, in the table's order.
list(LENGTH cases length)
math(EXPR last "${length} - 1")
foreach(at RANGE 0 ${last} 2)
  math(EXPR claim_at "${at} + 1")
  list(GET cases ${at} current_case)
  list(GET cases ${claim_at} current_claim)
  message("=== case ${current_case}: ${current_claim} ===")
  cmake_language(CALL case_${current_case})
  message("=== passed: ${current_case} ===")
endforeach()
