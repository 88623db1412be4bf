# SPDX-License-Identifier: MIT
# A porter's bare-metal build (tests/toolchains/arm-none-eabi-gcc.cmake) and
# configure's refusals there; what each case wants: docs/testing.md, bare_metal.
# Arguments: SOURCE_DIR, WORK_DIR, GENERATOR, LDSHIM_PYTHON (common.cmake).
cmake_minimum_required(VERSION 3.25)

include(${CMAKE_CURRENT_LIST_DIR}/common.cmake)

file(REMOVE_RECURSE ${WORK_DIR})
set(toolchain ${SOURCE_DIR}/tests/toolchains/arm-none-eabi-gcc.cmake)
set(configure -G ${GENERATOR} -DCMAKE_TOOLCHAIN_FILE=${toolchain} -DLDSHIM_C99_FUNCTIONS=ON)

# The porter's configure line, build and install.
set(build ${WORK_DIR}/build)
set(staging ${WORK_DIR}/staging)
run(${CMAKE_COMMAND} -S ${SOURCE_DIR} -B ${build} ${configure})
run(${CMAKE_COMMAND} --build ${build})
run(${CMAKE_COMMAND} -E env DESTDIR=${staging} ${CMAKE_COMMAND} --install ${build} --prefix /usr)
if(EXISTS ${build}/tests)
  message(FATAL_ERROR "a build for a platform without shared libraries configured the tests")
endif()
file(GLOB built RELATIVE ${build} ${build}/libldshim*)
file(GLOB_RECURSE installed RELATIVE ${staging}/usr ${staging}/usr/lib/libldshim*)
if(NOT built STREQUAL "libldshim.a" OR NOT installed STREQUAL "lib/libldshim.a")
  message(FATAL_ERROR "built ${built} and installed ${installed}, not libldshim.a alone")
endif()
file(GLOB targets_files ${staging}/usr/lib/cmake/ldshim/ldshimTargets*.cmake)
foreach(file IN LISTS targets_files)
  file(READ ${file} targets)
  if(targets MATCHES "ldshim_shared")
    message(FATAL_ERROR "${file} exports ldshim::ldshim_shared, which a static-only build has not")
  endif()
endforeach()

# The archive alone, no other target writing it; its members one per entry
# point, each the source compiled for it alone (not the shared target's whole).
# The build's tools and C flags, from its cache; its compiler, the toolchain file's.
load_cache(${build} READ_WITH_PREFIX nested_ CMAKE_AR CMAKE_C_FLAGS CMAKE_OBJDUMP CMAKE_READELF)
include(${toolchain})
set(c_compiler ${CMAKE_C_COMPILER})
set(entry_points "")
foreach(list_file cmake/entry_points.def cmake/c99_entry_points.def)
  file(STRINGS ${SOURCE_DIR}/${list_file} lines REGEX "^LDSHIM_(COMPUTED|FORWARDED)\\(")
  list(TRANSFORM lines REPLACE "^[^,]*, ([a-z0-9_]+),.*" "\\1.cpp.obj")
  list(APPEND entry_points ${lines})
endforeach()
execute_process(COMMAND ${nested_CMAKE_AR} t ${build}/libldshim.a OUTPUT_VARIABLE members COMMAND_ERROR_IS_FATAL ANY)
string(STRIP "${members}" members)
string(REPLACE "\n" ";" members "${members}")
list(SORT members)
list(SORT entry_points)
if(NOT members STREQUAL entry_points)
  message(FATAL_ERROR "the archive's members are ${members}, not one per entry point (${entry_points})")
endif()
list(LENGTH members count)
message(STATUS "libldshim.a alone, built and installed, with ${count} members, one per entry point")

# The members linked into one shared object, with the compiler's helpers
# (hypotl's soft-float arithmetic): its code is each member's as archived, and
# the checks follow each call through the PLT to the symbol it binds.
set(members_object ${WORK_DIR}/members.so)
separate_arguments(c_flags UNIX_COMMAND "${nested_CMAKE_C_FLAGS}")
run(${c_compiler} ${c_flags} -shared -nostdlib -o ${members_object}
    -Wl,--whole-archive ${build}/libldshim.a -Wl,--no-whole-archive -lgcc)
set(LDSHIM_CHECK_OBJDUMP ${nested_CMAKE_OBJDUMP})
set(LDSHIM_CHECK_READELF ${nested_CMAKE_READELF})
set(LDSHIM_CHECK_BUILD ${build})  # what it built: its ldshim_build.json
include(${CMAKE_CURRENT_LIST_DIR}/../checks/commands.cmake)
ldshim_tail_branches_check(command ${members_object})
run(${command})
ldshim_call_targets_check(command ${members_object})
run(${command})

# A configure that must stop, with a message matching every one of the
# regular expressions `wanted` and none of `unwanted`.
function(expect_configure_error name wanted unwanted)
  execute_process(COMMAND ${CMAKE_COMMAND} -S ${SOURCE_DIR} -B ${WORK_DIR}/${name} ${configure} ${ARGN}
                  OUTPUT_VARIABLE output ERROR_VARIABLE output RESULT_VARIABLE status)
  message("${output}")
  string(REGEX REPLACE "[ \n]+" " " output "${output}")
  if(status EQUAL 0)
    message(FATAL_ERROR "${name}: configure went ahead")
  endif()
  foreach(pattern IN LISTS wanted)
    if(NOT output MATCHES "${pattern}")
      message(FATAL_ERROR "${name}: configure's message does not say '${pattern}'")
    endif()
  endforeach()
  foreach(pattern IN LISTS unwanted)
    if(output MATCHES "${pattern}")
      message(FATAL_ERROR "${name}: configure's message says '${pattern}'")
    endif()
  endforeach()
endfunction()

# The tests asked for: they need the shared library, which the platform has not.
expect_configure_error(tests-asked-for "tests and tools need the shared library;CMAKE_SYSTEM_NAME Generic" ""
                       -DBUILD_TESTING=ON)

# newlib without its system-call stubs: no program links, and the message
# gives the link's own error, not a list of functions.
expect_configure_error(no-system-calls "cannot link a program;undefined reference to `_?_exit'" "lacks"
                       -DCMAKE_EXE_LINKER_FLAGS=)

# A math library with pow alone (as dietlibc's for ARM: no sin, log or exp),
# found ahead of newlib's.
set(stub ${WORK_DIR}/pow-only-libm)
file(MAKE_DIRECTORY ${stub})
file(WRITE ${stub}/pow.c "double pow(double x, double y) { return x * y; }\n")
run(${c_compiler} ${c_flags} -c ${stub}/pow.c -o ${stub}/pow.o)
run(${nested_CMAKE_AR} rcs ${stub}/libm.a ${stub}/pow.o)
set(pow_only_libm "-DCMAKE_EXE_LINKER_FLAGS=--specs=nosys.specs -L\"${stub}\"")  # quoted: the path may hold a space
expect_configure_error(pow-only-libm "lacks, or cannot link, acos, asin, atan, atan2, ceil, cos,;needs C89's"
                       "lacks[^.]* pow[,.];nextafter.*nextafter" ${pow_only_libm})
# The same under -O2 with LTO and --gc-sections, each of which once hid every
# missing function from the probe (without C99's: fewer names to link singly).
set(ENV{CFLAGS} "-O2 -flto=auto -ffat-lto-objects -ffunction-sections -fdata-sections -Wl,--gc-sections")
expect_configure_error(pow-only-libm-lto-gc-sections "lacks, or cannot link, acos, asin, atan, atan2, ceil, cos,;needs C89's"
                       "lacks[^.]* pow[,.]" ${pow_only_libm} -DLDSHIM_C99_FUNCTIONS=OFF)
unset(ENV{CFLAGS})
