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
# ldshim_shared_kit(): below.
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
