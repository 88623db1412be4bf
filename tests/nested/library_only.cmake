# SPDX-License-Identifier: MIT
# The library built as a package build builds it (Buildroot's, say): tests off
# by BUILD_TESTING=OFF, built, installed into a staging root. Only the library's
# source may be compiled, with no -std later than C++11, and only the libraries,
# their descriptions and the license installed. The C++ library is out of reach,
# as for a porter's first-stage compiler: its headers (-nostdinc++ after
# CXX_FLAGS) and, for the shared library's C-driver link, its libraries.
#
# Its own argument, beside the target's (see target_script.cmake): CXX_FLAGS.
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/target_script.cmake)

set(build ${WORK_DIR}/build)
set(staging ${WORK_DIR}/staging)
file(REMOVE_RECURSE ${WORK_DIR})

string(STRIP "${CXX_FLAGS} -nostdinc++" cxx_flags)
# An unusable libstdc++ and libsupc++ first where the C++ driver's -lstdc++ would
# look: -L in CMAKE_SHARED_LINKER_FLAGS, which CMake's checks (linking programs)
# do not take; GCC's -B would reach that link too, Clang's would not.
set(no_cxx_library ${WORK_DIR}/no-cxx-library)
foreach(file libstdc++.so libstdc++.a libsupc++.so libsupc++.a)
  file(WRITE ${no_cxx_library}/${file} "not a library: the shared library links without the C++ library\n")
endforeach()
execute_process(COMMAND ${CMAKE_COMMAND} -S ${SOURCE_DIR} -B ${build} ${target_configure_args} -DBUILD_TESTING=OFF
                        -DCMAKE_INSTALL_PREFIX=/usr -DCMAKE_EXPORT_COMPILE_COMMANDS=ON "-DCMAKE_CXX_FLAGS=${cxx_flags}"
                        "-DCMAKE_SHARED_LINKER_FLAGS=-L\"${no_cxx_library}\""  # quoted: the path may hold a space
                COMMAND_ECHO STDOUT OUTPUT_VARIABLE output ERROR_VARIABLE output COMMAND_ERROR_IS_FATAL ANY)
message("${output}")
# Without those headers too, the long-double probe must see binary64 where
# this build does (on 32-bit PowerPC configure warns otherwise).
if(output MATCHES "long double is not binary64")
  message(FATAL_ERROR "without the C++ library's headers, configure no longer finds long double binary64")
endif()
run(${CMAKE_COMMAND} --build ${build})
run(${CMAKE_COMMAND} -E env DESTDIR=${staging} ${CMAKE_COMMAND} --install ${build})

# Everything compiled: the library's source, whole or as an archive member.
file(READ ${build}/compile_commands.json commands)
string(JSON count LENGTH "${commands}")
math(EXPR last "${count} - 1")
foreach(i RANGE ${last})
  string(JSON file GET "${commands}" ${i} file)
  string(JSON command GET "${commands}" ${i} command)
  if(NOT file MATCHES "(/src/math_stubs_long_double|/archive_members/[a-z0-9]+)\\.cpp$")
    message(FATAL_ERROR "a library-only build compiles ${file}")
  endif()
  if(NOT command MATCHES " -nostdinc\\+\\+ ")
    message(FATAL_ERROR "the library is compiled with the C++ library's headers in reach: ${command}")
  endif()
  if(command MATCHES "-std=([a-z+]+[0-9a-z]+)" AND NOT CMAKE_MATCH_1 MATCHES "^(c|gnu)\\+\\+(98|03|0x|11)$")
    message(FATAL_ERROR "the library is compiled with -std=${CMAKE_MATCH_1}: ${command}")
  endif()
endforeach()
message(STATUS "compiled ${count} files, all the library's source, with no standard later than C++11 asked for"
               " and no C++ library's headers")

# Everything installed.
file(GLOB_RECURSE installed RELATIVE ${staging}/usr ${staging}/usr/*)
list(SORT installed)
foreach(file IN LISTS installed)
  if(NOT file MATCHES "^lib(/[a-z0-9_-]+)?/(libldshim\\.(so(\\.[0-9.]+)?|a)|cmake/ldshim/ldshim[A-Za-z-]*\\.cmake|pkgconfig/ldshim(-direct-calls)?\\.pc)$"
     AND NOT file MATCHES "^include/ldshim/(math\\.h|cmath)$" AND NOT file STREQUAL "share/doc/ldshim/LICENSE")
    message(FATAL_ERROR "a library-only install installs ${file}")
  endif()
endforeach()
message(STATUS "installed: ${installed}")
