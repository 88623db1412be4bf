# SPDX-License-Identifier: MIT
# The shared library's ABI held to the released one (abi/<key>.abi), for the
# test abi and tools/record_abi.sh: the SONAME and each defined dynamic symbol
# with its version, type, binding and visibility, abidw's reading of the
# library without debug information (docs/packaging.md, "The released ABI").
#
# cmake -DLIBRARY=<libldshim.so> -DSTRIP=<strip> -DABIDW=<abidw> -DABIDIFF=<abidiff>
#       -DKEY=<key, empty where the target has no row> -DSTORED_DIR=<source>/abi
#       -DWORK_DIR=<dir> [-DEXTRACT_ONLY=ON] -P abi.cmake
# writes WORK_DIR/<key>.abi; without EXTRACT_ONLY compares it with
# STORED_DIR/<key>.abi. Without a key (no row) it prints "no stored ABI", which
# the test takes as a skip; a row with no stored baseline fails, naming
# tools/record_abi.sh.
cmake_minimum_required(VERSION 3.25)

if(NOT KEY)
  message("ldshim: no stored ABI: this target has no row in cmake/targets.cmake")
  return()
endif()
set(stored ${STORED_DIR}/${KEY}.abi)
if(NOT EXTRACT_ONLY AND NOT EXISTS ${stored})
  string(REGEX REPLACE "-(binary64|native)(-c99)?$" "" preset "${KEY}")
  message(FATAL_ERROR "ldshim: the row ${preset} of cmake/targets.cmake has no stored ABI for this build "
                      "(abi/${KEY}.abi): record it with tools/record_abi.sh, given the row's presets (${preset} among them), and commit it")
endif()

file(MAKE_DIRECTORY ${WORK_DIR})
set(current ${WORK_DIR}/${KEY}.abi)
execute_process(COMMAND ${STRIP} --strip-debug -o ${WORK_DIR}/libldshim-stripped.so ${LIBRARY} COMMAND_ERROR_IS_FATAL ANY)
execute_process(COMMAND ${ABIDW} --no-show-locs --no-comp-dir-path --no-corpus-path --no-elf-needed --drop-undefined-syms
                        --out-file ${current} ${WORK_DIR}/libldshim-stripped.so
                COMMAND_ERROR_IS_FATAL ANY)
if(EXTRACT_ONLY)
  message(STATUS "wrote ${current}")
  return()
endif()

execute_process(COMMAND ${ABIDIFF} ${stored} ${current} OUTPUT_VARIABLE report ERROR_VARIABLE report RESULT_VARIABLE status)
if(status EQUAL 0)
  message(STATUS "the ABI is abi/${KEY}.abi's")
  return()
endif()
message("abidiff abi/${KEY}.abi ${current}:\n${report}")
# abidiff's exit status: bits 1 and 2 an error; 8 (ABIDIFF_ABI_INCOMPATIBLE_CHANGE) a symbol removed
# or moved to another version (the old one reads as removed) or a changed SONAME; 4 alone additions.
math(EXPR errors "${status} & 3")
math(EXPR incompatible "${status} & 8")
if(NOT errors EQUAL 0)
  message(FATAL_ERROR "abidiff could not compare the ABIs (exit status ${status})")
endif()
if(NOT incompatible EQUAL 0)
  message(FATAL_ERROR "the ABI of the release is broken: a symbol removed or moved to another version, "
                      "or the SONAME changed (abidiff's exit status ${status})")
endif()

# Only additions: each in a version node the release lacks (a program linked
# against a name added to an old node would fail at its first call on the release).
file(STRINGS ${stored} stored_lines REGEX "version='")
set(stored_versions "")
foreach(line IN LISTS stored_lines)
  if(line MATCHES "version='([^']+)'")
    list(APPEND stored_versions ${CMAKE_MATCH_1})
  endif()
endforeach()
string(REGEX MATCHALL "\\[A\\] [^\n]+" added "${report}")
if(NOT added)
  message(FATAL_ERROR "abidiff reports a change (exit status ${status}) that is not an added symbol")
endif()
set(added_names "")
foreach(entry IN LISTS added)
  if(NOT entry MATCHES "^\\[A\\] ([^ @]+@@?([^ ]+))$")
    message(FATAL_ERROR "added without a version: ${entry}")
  endif()
  if(CMAKE_MATCH_2 IN_LIST stored_versions)
    message(FATAL_ERROR "added to the released version ${CMAKE_MATCH_2}, which must not change: ${CMAKE_MATCH_1}")
  endif()
  list(APPEND added_names ${CMAKE_MATCH_1})
endforeach()
list(JOIN added_names ", " added_names)
message(STATUS "the release's ABI is kept; added in new versions: ${added_names}")
