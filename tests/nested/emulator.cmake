# SPDX-License-Identifier: MIT
# How a target program is run with settings in its environment, for the test
# programs' emulator (tests/CMakeLists.txt) and run_on_target
# (target_script.cmake): the one place that knows how an emulator takes them.
#
# ldshim_target_command(<variable> <emulator> [<NAME=value>...]): the command a
# program's path and arguments follow. <emulator> is a list (program and
# options) or empty. qemu-user gets each setting as -E; another emulator, or none
# (a host build), runs under `cmake -E env` (such an emulator must pass them on).
function(ldshim_target_command variable emulator)
  set(program "")
  if(emulator)
    list(GET emulator 0 program)
    get_filename_component(program "${program}" NAME)
  endif()
  if(NOT ARGN)
    set(command ${emulator})
  elseif(program MATCHES "^qemu-")
    set(settings ${ARGN})
    list(TRANSFORM settings PREPEND "-E;")
    set(command ${emulator} ${settings})
  else()
    set(command ${CMAKE_COMMAND} -E env ${ARGN} ${emulator})
  endif()
  set(${variable} "${command}" PARENT_SCOPE)
endfunction()
