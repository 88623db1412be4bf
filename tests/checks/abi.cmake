# SPDX-License-Identifier: MIT
#
# The shared library's ABI, held to the one released (abi/<key>.abi): the
# test abi, and the extraction tools/record_abi.sh records new baselines
# with.
#
# The ABI compared is the ELF interface a program links and loads against:
# the SONAME and every defined dynamic symbol with its version, type,
# binding and visibility, written by libabigail's abidw from a copy of the
# library stripped of its debug information. The types in that information
# are left out: GCC and Clang describe the same declarations differently,
# and the members written in assembly have none; the long double each
# member takes is the target's, which exported_symbols reads in the ELF
# header and attributes.
#
# abidiff compares the stored ABI with the built one and its exit status
# says what changed: bit 8 (ABIDIFF_ABI_INCOMPATIBLE_CHANGE) for a removed
# symbol, a symbol whose version changed (abidiff reports the old one as
# removed) or a changed SONAME, which fail; bit 4 (ABIDIFF_ABI_CHANGE) alone
# for added symbols, which pass when each is in a version node the stored
# ABI does not have (a program linked against a new symbol in an old node
# would load against the released library and fail at its first call), and
# are printed; bits 1 and 2 for an error.
#
# cmake -DLIBRARY=<libldshim.so> -DSTRIP=<strip> -DABIDW=<abidw> -DABIDIFF=<abidiff>
#       -DKEY=<key, empty where the target has no row> -DSTORED_DIR=<source>/abi
#       -DWORK_DIR=<dir> [-DEXTRACT_ONLY=ON] -P abi.cmake
# writes WORK_DIR/<key>.abi, the built library's ABI; without EXTRACT_ONLY
# compares it with STORED_DIR/<key>.abi. Without a key (a porter's own
# target, which has no row) it prints "no stored ABI", which the test takes
# as a skip; a row whose baseline is not stored fails, naming the script
# that records it.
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
math(EXPR errors "${status} & 3")
math(EXPR incompatible "${status} & 8")
if(NOT errors EQUAL 0)
  message(FATAL_ERROR "abidiff could not compare the ABIs (exit status ${status})")
endif()
if(NOT incompatible EQUAL 0)
  message(FATAL_ERROR "the ABI of the release is broken: a symbol removed or moved to another version, "
                      "or the SONAME changed (abidiff's exit status ${status})")
endif()

# Only additions: each must be in a version node the release does not have.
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
