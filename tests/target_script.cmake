# Included by the test scripts that run programs for the build's target:
#   run_on_target(<output variable> <program> <directory> [NAME=value...])
# runs `program` with `directory` first on the loader's path (then
# EXTRA_LIBRARY_PATH, if set), under EMULATOR in a cross build, with the
# extra environment settings given; prints its output, stores it in the
# variable, and fails the script if the program fails.

# qemu-user sets the target program's environment with -E.
set(emulator_is_qemu FALSE)
if(EMULATOR)
  list(GET EMULATOR 0 emulator_program)
  get_filename_component(emulator_name "${emulator_program}" NAME)
  if(emulator_name MATCHES "^qemu-")
    set(emulator_is_qemu TRUE)
  endif()
endif()

function(run_on_target output_variable program directory)
  set(path ${directory})
  if(EXTRA_LIBRARY_PATH)
    set(path ${directory}:${EXTRA_LIBRARY_PATH})
  endif()
  set(environment LD_LIBRARY_PATH=${path} ${ARGN})
  if(emulator_is_qemu)
    list(TRANSFORM environment PREPEND "-E;")
    set(command ${EMULATOR} ${environment} ${program})
  else()
    set(command ${CMAKE_COMMAND} -E env ${environment} ${EMULATOR} ${program})
  endif()
  execute_process(COMMAND ${command} OUTPUT_VARIABLE output ERROR_VARIABLE output RESULT_VARIABLE status)
  message("${output}")
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${program} failed (${status}) with ${directory} on the loader's path")
  endif()
  set(${output_variable} "${output}" PARENT_SCOPE)
endfunction()
