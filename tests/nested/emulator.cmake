# SPDX-License-Identifier: MIT
# How a program built for the target is run with settings in its
# environment, for tests/CMakeLists.txt (the emulator its test programs run
# under) and the nested scripts (run_on_target in target_script.cmake): the
# one place that knows how an emulator is given them.
#
# ldshim_target_command(<variable> <emulator> [<NAME=value>...]) sets the
# variable to the command that a program's path and arguments follow: with
# qemu-user, the emulator with each setting given by -E (the target
# program's environment); with another emulator, or none (a host build),
# the emulator run by `cmake -E env` with the settings in its environment,
# which an emulator that is not qemu-user must pass on itself. <emulator>
# is a list (the program and its options), or empty.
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
