# SPDX-License-Identifier: MIT
# Each archive member <name>.cpp.o must define <name>, so that a listed entry
# point the source lacks fails the build by name, static-only too (the shared
# link fails through --no-undefined-version). Run as the archive is made
# (ldshim_check_members, cmake/entry_points.cmake):
#   cmake -DNM=... -DARCHIVE=... -DNAMES=<name>,<name>... -P check_members.cmake
execute_process(COMMAND ${NM} -A --defined-only ${ARCHIVE} OUTPUT_VARIABLE symbols RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "ldshim: ${NM} cannot list ${ARCHIVE}")
endif()
string(REPLACE "," ";" names "${NAMES}")
set(undefined "")
foreach(name IN LISTS names)
  if(NOT symbols MATCHES ":${name}\\.cpp\\.o(bj)?:[^\n]* [A-Za-z] ${name}\n")  # .obj on a Generic system
    list(APPEND undefined ${name})
  endif()
endforeach()
if(undefined)
  list(JOIN undefined ", " undefined)
  message(FATAL_ERROR "ldshim: the source defines no ${undefined}, which the lists of entry points name "
                      "(cmake/entry_points.def, cmake/c99_entry_points.def): each archive member defines none")
endif()
