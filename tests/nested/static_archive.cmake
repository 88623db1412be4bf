# SPDX-License-Identifier: MIT
# The archive linked as a C library's is, one member per entry point: a program
# takes only the members it calls, each bringing only its own platform function
# (the program imports no other); beside another archive defining some of the
# names, each comes from the first archive on the line, in either order, with no
# duplicate definition. The programs (static_archive/), linked by the C driver,
# run for the target.
#
# Its own arguments, beside the target's (see target_script.cmake):
# ARCHIVE=<libldshim.a>, C_FLAGS.
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/target_script.cmake)

set(programs ${CMAKE_CURRENT_LIST_DIR}/static_archive)
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})

set(compiler ${target_c_compiler} -O2 -fno-builtin)

# The platform functions, from the list of entry points.
file(STRINGS ${SOURCE_DIR}/cmake/entry_points.def forwarded REGEX "^LDSHIM_FORWARDED\\(")
list(TRANSFORM forwarded REPLACE "^LDSHIM_FORWARDED\\([a-z ]+, [a-z0-9]+, ([a-z0-9]+),.*" "\\1" OUTPUT_VARIABLE platform_functions)

# Links `source` with the archive ahead of libm; the members it took must be
# `members`, and the platform functions it imports `imports`.
function(expect_members source members imports)
  get_filename_component(program ${source} NAME_WE)
  set(program ${WORK_DIR}/${program})
  # The link map names each archive member the linker took.
  run(${compiler} ${programs}/${source} -o ${program} -Wl,-Map=${program}.map ${ARCHIVE} -lm)
  file(READ ${program}.map map)
  get_filename_component(archive_name ${ARCHIVE} NAME)
  string(REPLACE "." "\\." archive_name "${archive_name}")
  string(REGEX MATCHALL "${archive_name}\\([A-Za-z0-9_]+\\." taken "${map}")
  list(TRANSFORM taken REPLACE "^${archive_name}\\(([A-Za-z0-9_]+)\\.$" "\\1")
  list(REMOVE_DUPLICATES taken)
  list(SORT taken)
  list(SORT members)
  if(NOT taken STREQUAL members)
    message(FATAL_ERROR "${source} took the archive's members [${taken}], not [${members}]")
  endif()
  execute_process(COMMAND ${NM} --dynamic --undefined-only ${program} OUTPUT_VARIABLE undefined COMMAND_ERROR_IS_FATAL ANY)
  string(REGEX MATCHALL "[A-Za-z0-9_]+" undefined "${undefined}")
  set(imported "")
  foreach(name IN LISTS platform_functions)
    if(name IN_LIST undefined)
      list(APPEND imported ${name})
    endif()
  endforeach()
  if(NOT imported STREQUAL imports)
    message(FATAL_ERROR "${source} imports the platform functions [${imported}], not [${imports}]")
  endif()
  message(STATUS "${source}: members [${taken}], imports [${imported}]")
  run_on_target(ignored ${program} ${WORK_DIR})
endfunction()

expect_members(calls_sinl.c "sinl" "sin")
expect_members(calls_hypotl.c "hypotl;fabsl;sqrtl" "sqrt")

# Another archive that defines powl.
run(${compiler} -c ${programs}/other_powl.c -o ${WORK_DIR}/other_powl.o)
file(REMOVE ${WORK_DIR}/libother.a)
run(${AR} qc ${WORK_DIR}/libother.a ${WORK_DIR}/other_powl.o)
get_filename_component(archive_dir ${ARCHIVE} DIRECTORY)
foreach(order "other;ldshim" "ldshim;other")
  list(GET order 0 first)
  set(expected_powl 8)
  if(first STREQUAL "other")
    set(expected_powl 42)
  endif()
  list(TRANSFORM order PREPEND "-l" OUTPUT_VARIABLE libraries)
  list(JOIN order "-" name)
  set(program ${WORK_DIR}/powl-and-sinl-${name})
  # -Bstatic: the archive, not a shared libldshim beside it.
  run(${compiler} ${programs}/calls_powl_and_sinl.c -o ${program} -L${WORK_DIR} -L${archive_dir}
      -Wl,-Bstatic ${libraries} -Wl,-Bdynamic -lm)
  run_on_target(ignored ${program} ${WORK_DIR} EXPECTED_POWL=${expected_powl})
endforeach()
