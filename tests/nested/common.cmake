# SPDX-License-Identifier: MIT
# What every nested script shares, included first by each (through
# target_script.cmake, or itself: porter_toolchain.cmake, bare_metal.cmake).
# Reads ARGUMENTS, the test's arguments file; a -D given as well wins, so a
# test reruns by hand with one changed (docs/testing.md, "How the tests are
# registered"). Clears make's variables: no parent jobserver in nested builds.
# Defines: run(<command...>), which echoes the command and fails if it fails;
#   expect_exit() (below), for a command that must exit as given;
#   ldshim_target_command() (emulator.cmake); ldshim_shared_kit() and
#   ldshim_readable_checkout() (below).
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

# expect_exit(<name> <exit status> <regular expression> [WORKING_DIRECTORY <dir>] COMMAND <command>...):
# runs the command; its exit status must be the one given and its output
# (stdout, then stderr) must match. Leaves the output in exit_stdout and
# exit_stderr.
function(expect_exit name status expression)
  cmake_parse_arguments(PARSE_ARGV 3 ARG "" "WORKING_DIRECTORY" "COMMAND")
  set(directory "")
  if(ARG_WORKING_DIRECTORY)
    set(directory WORKING_DIRECTORY ${ARG_WORKING_DIRECTORY})
  endif()
  execute_process(COMMAND ${ARG_COMMAND} ${directory} RESULT_VARIABLE result OUTPUT_VARIABLE stdout
                  ERROR_VARIABLE stderr)
  if(NOT result STREQUAL status OR NOT "${stdout}${stderr}" MATCHES "${expression}")
    list(JOIN ARG_COMMAND " " command)
    message(FATAL_ERROR "${name}: ${command} exited ${result} (${status} wanted), its output to match "
                        "'${expression}':\n${stdout}${stderr}")
  endif()
  set(exit_stdout "${stdout}" PARENT_SCOPE)
  set(exit_stderr "${stderr}" PARENT_SCOPE)
endfunction()

include(${CMAKE_CURRENT_LIST_DIR}/emulator.cmake)

# ldshim_shared_kit(<variable> <kit> <script> <what>): the variable set to
# ../shared/<kit> (Buildroot, or openembedded-core and BitBake, offline).
# Skipped, saying why, without its script, when not root (the kits install
# Debian packages and make users), or where the source or build path holds a
# space (make, so Buildroot, and the kits' scripts cannot take one). A macro,
# so its return() ends the script.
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

# ldshim_readable_checkout(<git>): a checkout git refuses as another user's is
# trusted, saying so (docs/testing.md, release_tarball): its top and git
# directories (a clone of a worktree opens both) made safe.directory through
# GIT_CONFIG_GLOBAL, since a clone drops -c and GIT_CONFIG_COUNT settings.
# Unreadable still: skipped, saying why. A macro, so its return() ends the script.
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
