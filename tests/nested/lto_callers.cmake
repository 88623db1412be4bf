# SPDX-License-Identifier: MIT
# A caller built with -flto, linked with GNU ld as ldshim.pc's Libs say (libdir
# this build's): each entry point it refers to must be name@LDSHIM_1 (or
# @LDSHIM_C99_1) in its dynamic symbols, and it must load the library. Linked
# with a bare `-lldshim -lm` too, it only reports what GNU ld binds elsewhere
# (docs/toolchain-defects.md).
#
# Its own arguments, beside the target's (see target_script.cmake):
# CALLER=<C source referring to every entry point>, ENTRY_POINTS=<names>,
# C99_ENTRY_POINTS=<names>, PC_FILE=<the build tree's ldshim.pc>, C_FLAGS.
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/target_script.cmake)

file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})

get_filename_component(pc_dir ${PC_FILE} DIRECTORY)
execute_process(COMMAND ${CMAKE_COMMAND} -E env PKG_CONFIG_PATH=${pc_dir} PKG_CONFIG_LIBDIR=${pc_dir}
                        ${PKG_CONFIG} --define-variable=libdir=${BUILD_DIR} --libs ldshim
                OUTPUT_VARIABLE pc_libs OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
separate_arguments(pc_libs UNIX_COMMAND "${pc_libs}")

# The names among ENTRY_POINTS that `program` binds to another version than
# the library's.
function(misbound output program)
  execute_process(COMMAND ${READELF} --dyn-syms --wide ${program} OUTPUT_VARIABLE symbols COMMAND_ERROR_IS_FATAL ANY)
  set(wrong "")
  foreach(name IN LISTS ENTRY_POINTS)
    set(version LDSHIM_1)
    if(name IN_LIST C99_ENTRY_POINTS)
      set(version LDSHIM_C99_1)
    endif()
    if(NOT symbols MATCHES " UND ${name}@${version} ")
      string(REGEX MATCH " UND ${name}(@[^ \n]*)?" found "${symbols}")
      string(REPLACE " UND " "" found "${found}")
      if(NOT found)
        set(found "${name} (not referred to)")
      endif()
      list(APPEND wrong "${found}")
    endif()
  endforeach()
  set(${output} ${wrong} PARENT_SCOPE)
endfunction()

set(program ${WORK_DIR}/lto_caller)
run(${target_c_compiler} -O2 -flto -fuse-ld=bfd ${CALLER} -o ${program} ${pc_libs} -lm)
misbound(wrong ${program})
if(wrong)
  list(JOIN wrong ", " wrong)
  message(FATAL_ERROR "an LTO caller linked with ldshim.pc's flags binds some members elsewhere: ${wrong}")
endif()
run_on_target(ignored ${program} ${BUILD_DIR})
list(LENGTH ENTRY_POINTS count)
message("an LTO caller linked with ldshim.pc's flags binds all ${count} members to the library")

run(${target_c_compiler} -O2 -flto -fuse-ld=bfd ${CALLER} -o ${program}-bare -L${BUILD_DIR} -lldshim -lm)
misbound(wrong ${program}-bare)
if(wrong)
  list(JOIN wrong ", " wrong)
  message("linked with a bare -lldshim -lm, GNU ld binds elsewhere: ${wrong}")
else()
  message("linked with a bare -lldshim -lm, GNU ld binds every member to the library: its defect is fixed")
endif()
