# SPDX-License-Identifier: MIT
# What every nested script shares, included first by each (through
# target_script.cmake, or itself: porter_toolchain.cmake, bare_metal.cmake).
#
# Its arguments: tests/CMakeLists.txt writes each nested test a file of them
# at configure time, tests/arguments/<test>.cmake in the build, and the test
# runs `cmake -DARGUMENTS=<that file> -P <script>`. The file sets the
# arguments every script takes (see target_script.cmake) and the test's own;
# one given with -D on the command line as well is left as given there, so
# that a test can be rerun by hand with one changed.
#
# The builds a script starts take no make jobserver from the build that runs
# the tests: under `make -jN test` the parent's MAKEFLAGS names a jobserver
# whose pipe a nested make cannot read ("read jobs pipe: Bad file
# descriptor"), and its other settings are not the nested build's.
#
# run(<command...>) echoes a command and fails the script if it fails.
#
# ldshim_target_command(): see emulator.cmake.
#
# ldshim_shared_kit(), ldshim_readable_checkout(): below.
function(ldshim_argument name value)  # the file's lines
  if(NOT DEFINED ${name})
    set(${name} "${value}" PARENT_SCOPE)
  endif()
endfunction()
if(ARGUMENTS)
  include(${ARGUMENTS})
endif()

foreach(variable MAKEFLAGS MFLAGS GNUMAKEFLAGS MAKELEVEL MAKEOVERRIDES MAKE_TERMOUT MAKE_TERMERR)
  unset(ENV{${variable}})
endforeach()

function(run)
  execute_process(COMMAND ${ARGN} COMMAND_ECHO STDOUT COMMAND_ERROR_IS_FATAL ANY)
endfunction()

include(${CMAKE_CURRENT_LIST_DIR}/emulator.cmake)

# ldshim_shared_kit(<variable> <kit> <script> <what>) sets the variable to
# the directory of a porter's build system beside the source tree
# (../shared/<kit>: Buildroot, or openembedded-core and BitBake, offline).
# Where its script is not there, this is not root (the kits install Debian
# packages and make users), or the source or build directory's path holds a
# space (which make, and so Buildroot, and the kits' scripts cannot take),
# the test says why and is skipped: a macro, so that its return() ends the
# script.
macro(ldshim_shared_kit variable kit script what)
  get_filename_component(${variable} ${SOURCE_DIR}/../shared/${kit} ABSOLUTE)
  if(NOT EXISTS ${${variable}}/${script})
    message("SKIPPED: no ${what} beside the source tree (${${variable}}/${script})")
    return()
  endif()
  foreach(directory IN ITEMS "${SOURCE_DIR}" "${WORK_DIR}")
    if(directory MATCHES " ")
      message("SKIPPED: ${${variable}}/${script} cannot build in a path that holds a space (${directory})")
      return()
    endif()
  endforeach()
  execute_process(COMMAND id -u OUTPUT_VARIABLE uid OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT uid STREQUAL "0")
    message("SKIPPED: ${${variable}}/${script} runs as root, and this is uid ${uid}")
    return()
  endif()
endmacro()

# ldshim_readable_checkout(<git>), for the tests that read the checkout with
# git: where git refuses it as another user's ("dubious ownership", a build
# run by another user than the checkout's owner), the test trusts it for its
# own commands, and says so: its top and its git directories (which a clone
# of a worktree opens as repositories of their own) are safe.directory in a
# global configuration of the test's own, GIT_CONFIG_GLOBAL (a clone drops
# the configuration given on the command line or in GIT_CONFIG_COUNT when it
# reads the repository). Where git still cannot read it, the test says why
# and is skipped: a macro, so that its return() ends the script.
macro(ldshim_readable_checkout git)
  execute_process(COMMAND ${git} -C ${SOURCE_DIR} rev-parse HEAD RESULT_VARIABLE git_status OUTPUT_QUIET
                  ERROR_VARIABLE git_error)
  if(NOT git_status EQUAL 0 AND git_error MATCHES "dubious ownership")
    set(ENV{GIT_CONFIG_GLOBAL} ${WORK_DIR}-trusted.gitconfig)
    file(REAL_PATH ${SOURCE_DIR} git_directories)
    file(WRITE $ENV{GIT_CONFIG_GLOBAL} "[safe]\n\tdirectory = ${git_directories}\n")
    execute_process(COMMAND ${git} -C ${SOURCE_DIR} rev-parse --absolute-git-dir --git-common-dir
                    OUTPUT_VARIABLE git_directories OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
    string(REPLACE "\n" ";" git_directories "${git_directories}")
    foreach(directory IN LISTS git_directories)
      file(REAL_PATH "${directory}" directory BASE_DIRECTORY ${SOURCE_DIR})
      file(APPEND $ENV{GIT_CONFIG_GLOBAL} "\tdirectory = ${directory}\n")
    endforeach()
    message(STATUS "git refuses ${SOURCE_DIR} as another user's: this test's git commands trust it "
                   "(safe.directory in $ENV{GIT_CONFIG_GLOBAL})")
    execute_process(COMMAND ${git} -C ${SOURCE_DIR} rev-parse HEAD RESULT_VARIABLE git_status OUTPUT_QUIET
                    ERROR_VARIABLE git_error)
  endif()
  if(NOT git_status EQUAL 0)
    message("SKIPPED: git cannot read ${SOURCE_DIR}: ${git_error}")
    return()
  endif()
endmacro()
