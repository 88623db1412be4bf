# SPDX-License-Identifier: MIT
# The command lines of the checks of the built files, for tests/CMakeLists.txt
# (the tests exported_symbols, tail_branches, call_targets and
# sh4_conditional_branches, each named as its script) and packager_builds.cmake
# (on each library it builds). Both set first:
#   LDSHIM_PYTHON         a Python 3 that can import elftools
#   LDSHIM_CHECK_READELF  the target's readelf (the PowerPC attribute, the
#                         archive's COMDAT groups, the PA-RISC unwind entries)
#   LDSHIM_CHECK_NM       the target's nm (the static archive)
#   LDSHIM_CHECK_OBJDUMP  the target's objdump (the disassembly)
#   LDSHIM_CHECK_BUILD    the checked library's build directory, whose
#                         ldshim_build.json says what it built (entry_points.py)
# Each sets <variable> to the command of the script its name gives:
#   ldshim_exported_symbols_check(<variable> <shared library> <static archive> <SONAME>
#                      <expected ELF header: the target table's form, or empty> [--sanitized])
#   ldshim_tail_branches_check(<variable> <shared library>)
#   ldshim_call_targets_check(<variable> <shared library> [--sanitized])
#   ldshim_sh4_conditional_branches_check(<variable> <shared library>)

# The argument that tells a check which build it reads.
macro(ldshim_entry_point_arguments)
  set(entry_point_arguments --build ${LDSHIM_CHECK_BUILD})
endmacro()

function(ldshim_exported_symbols_check variable shared static soname expected_elf)
  ldshim_entry_point_arguments()
  set(${variable} ${LDSHIM_PYTHON} ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/exported_symbols.py ${entry_point_arguments}
      --readelf ${LDSHIM_CHECK_READELF} --nm ${LDSHIM_CHECK_NM} ${ARGN}
      --shared ${shared} --static ${static} --soname ${soname} "--elf=${expected_elf}" PARENT_SCOPE)
endfunction()

function(ldshim_tail_branches_check variable shared)
  ldshim_entry_point_arguments()
  set(${variable} ${LDSHIM_PYTHON} ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/tail_branches.py ${entry_point_arguments}
      --objdump ${LDSHIM_CHECK_OBJDUMP} --readelf ${LDSHIM_CHECK_READELF} ${shared} PARENT_SCOPE)
endfunction()

function(ldshim_call_targets_check variable shared)
  ldshim_entry_point_arguments()
  set(${variable} ${LDSHIM_PYTHON} ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/call_targets.py ${entry_point_arguments}
      --objdump ${LDSHIM_CHECK_OBJDUMP} ${ARGN} ${shared} PARENT_SCOPE)
endfunction()

function(ldshim_sh4_conditional_branches_check variable shared)
  set(${variable} ${LDSHIM_PYTHON} ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/sh4_conditional_branches.py
      --objdump ${LDSHIM_CHECK_OBJDUMP} ${shared} PARENT_SCOPE)
endfunction()
