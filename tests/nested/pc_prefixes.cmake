# SPDX-License-Identifier: MIT
# ldshim.pc for install prefixes pkg-config must be told apart
# (docs/testing.md, pc_prefixes): read back through PKG_CONFIG, the prefix and
# libdir as they are, the flags one -L (and -I) split as a shell splits them;
# the prefixes it cannot carry refused at install (CMake itself drops a
# --prefix's trailing whitespace). Arguments: every nested script's, no others.
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/common.cmake)

file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})

# pkg_config(<variable> <pc directory> <argument>...): pkg-config's output
# for ldshim, split as a shell splits it.
function(pkg_config variable directory)
  execute_process(COMMAND ${CMAKE_COMMAND} -E env "PKG_CONFIG_PATH=${directory}" --unset=PKG_CONFIG_LIBDIR
                          ${PKG_CONFIG} ${ARGN} ldshim
                  OUTPUT_VARIABLE output OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
  if(NOT ARGN MATCHES "^--variable=")
    separate_arguments(output UNIX_COMMAND "${output}")
  endif()
  set(${variable} "${output}" PARENT_SCOPE)
endfunction()
# expect_pc(<name> <prefix> <root>): the install of <prefix> under <root>
# (DESTDIR, or empty) read back through its ldshim.pc.
function(expect_pc name prefix root)
  set(directory "${root}${prefix}/${LIBDIR}/pkgconfig")
  foreach(variable prefix libdir)
    set(wanted "${prefix}")
    if(variable STREQUAL "libdir")
      set(wanted "${prefix}/${LIBDIR}")
    endif()
    pkg_config(value "${directory}" --variable=${variable})
    if(NOT value STREQUAL wanted)
      message(FATAL_ERROR "${name}: pkg-config gives ${variable} '${value}', not '${wanted}'")
    endif()
  endforeach()
  set(ENV{PKG_CONFIG_SYSROOT_DIR} "${root}")
  pkg_config(libs "${directory}" --libs)
  pkg_config(cflags "${directory}" --cflags)
  unset(ENV{PKG_CONFIG_SYSROOT_DIR})
  list(GET libs 0 library_flag)
  if(NOT library_flag STREQUAL "-L${root}${prefix}/${LIBDIR}" OR NOT EXISTS "${root}${prefix}/${LIBDIR}/libldshim.a")
    message(FATAL_ERROR "${name}: pkg-config --libs gives '${libs}' (split as a shell splits it), not first the -L of "
                        "the installed library's directory ${root}${prefix}/${LIBDIR}")
  endif()
  foreach(flag IN LISTS cflags)
    if(flag MATCHES "^-I" AND NOT flag MATCHES "^-I${root}${prefix}/")
      message(FATAL_ERROR "${name}: pkg-config --cflags gives '${flag}', outside the prefix")
    endif()
  endforeach()
  message(STATUS "${name}: '${prefix}' read back, ${library_flag}")
endfunction()

set(prefixes "${WORK_DIR}/with space" "${WORK_DIR}/with#hash" "${WORK_DIR}/with\$dollar"
             "${WORK_DIR}/with'quote" "${WORK_DIR}/with(parentheses)" "${WORK_DIR}/all of #them \$x('y')")
foreach(prefix IN LISTS prefixes)
  run(${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix "${prefix}")
  expect_pc("--prefix" "${prefix}" "")
endforeach()
set(staging "${WORK_DIR}/stag ing")
run(${CMAKE_COMMAND} -E env "DESTDIR=${staging}" ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix "/usr/a b#c")
expect_pc("DESTDIR" "/usr/a b#c" "${staging}")

set(refused "with\"quote|'\"'" "with\\backslash|'\\\\'" "with\${x}|'\\\${'" "with\$\$dollars|'\\\$\\\$'"
            "with\nnewline|the control character 10" "with\ttab|the control character 9")
foreach(case IN LISTS refused)
  string(FIND "${case}" "|" bar REVERSE)
  string(SUBSTRING "${case}" 0 ${bar} name)
  math(EXPR bar "${bar} + 1")
  string(SUBSTRING "${case}" ${bar} -1 expected)
  set(prefix "${WORK_DIR}/${name}")
  execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix "${prefix}"
                  RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
  string(REGEX REPLACE "[ \n]+" " " output "${output}")
  if(status EQUAL 0 OR NOT output MATCHES "the install prefix '.*' holds ${expected}, which pkg-config would not"
     OR EXISTS "${prefix}")
    message(FATAL_ERROR "--prefix '${prefix}': the install did not stop before installing, naming ${expected}: "
                        "${output}")
  endif()
  message(STATUS "--prefix '${prefix}' refused: it holds ${expected}")
endforeach()

# Installs at once: each its own prefix.
set(commands "")
foreach(index RANGE 1 4)
  list(APPEND commands COMMAND sh -c "\"$0\" --install \"$1\" --prefix \"$2\" >\"$2.log\" 2>&1"
       ${CMAKE_COMMAND} ${BUILD_DIR} "${WORK_DIR}/at once ${index}")
endforeach()
execute_process(${commands} RESULTS_VARIABLE statuses)
if(NOT statuses STREQUAL "0;0;0;0")
  message(FATAL_ERROR "the installs at once exited ${statuses}: see ${WORK_DIR}/at once *.log")
endif()
foreach(index RANGE 1 4)
  expect_pc("at once" "${WORK_DIR}/at once ${index}" "")
endforeach()
