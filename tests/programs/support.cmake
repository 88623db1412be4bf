# SPDX-License-Identifier: MIT
# What the test programs, the tools and the benchmark share; included by the
# top-level CMakeLists.txt where any of them is built, after the library's targets.
# Reads: LDSHIM_MATH_FLAGS (cmake/library_flags.cmake), the target's row
#   (LDSHIM_ROW_*, LDSHIM_ROWS_OF_TRIPLE; cmake/targets.cmake).
# Defines: the interface targets ldshim_math_flags and ldshim_test_support;
#   LDSHIM_KEPT_NEEDED (the library, linked kept needed); the language
#   standard of everything built after it.
# Writes: the test programs' rows from the entry-point lists (list_rows.cmake).

# C++20; the library itself asks only for C++11 (its compile features), so a
# porter's older cross compiler builds it.
set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)

add_library(ldshim_math_flags INTERFACE)
target_compile_options(ldshim_math_flags INTERFACE ${LDSHIM_MATH_FLAGS})
# The math flags, the headers in tests/programs (entry_points.h declares the
# entry points under lib:: names bound to the exported symbols), the list
# of entry points (cmake/) and the rows generated from it.
include(${CMAKE_CURRENT_LIST_DIR}/list_rows.cmake)
add_library(ldshim_test_support INTERFACE)
target_include_directories(ldshim_test_support INTERFACE ${PROJECT_SOURCE_DIR}/tests/programs ${PROJECT_SOURCE_DIR}/cmake
                                                          ${LDSHIM_LIST_ROWS_DIR})
target_link_libraries(ldshim_test_support INTERFACE ldshim_math_flags)
# Their flags for this target, from its row (LDSHIM_ROW_*, which the tests
# read too); where several rows share the triple, configure says which.
if(LDSHIM_ROWS_OF_TRIPLE)
  list(JOIN LDSHIM_ROWS_OF_TRIPLE ", " rows)
  message(STATUS "ldshim: the rows ${rows} of cmake/targets.cmake are all for ${LDSHIM_COMPILER_TRIPLE}: the tests "
                 "take ${LDSHIM_ROW_PRESET}'s (-DLDSHIM_TARGET=<one of them> picks one)")
endif()
target_compile_options(ldshim_test_support INTERFACE ${LDSHIM_ROW_TEST_FLAGS})
target_link_options(ldshim_test_support INTERFACE ${LDSHIM_ROW_TEST_LINK_FLAGS})

# LDSHIM_KEPT_NEEDED: the library kept needed whatever --as-needed says, as
# docs/packaging.md tells callers; under -flto GNU ld would otherwise bind
# frexpl, ldexpl and modfl to libc's (docs/toolchain-defects.md).
set(CMAKE_LINK_LIBRARY_USING_LDSHIM_NEEDED "LINKER:--push-state,--no-as-needed" "<LINK_ITEM>" "LINKER:--pop-state")
set(CMAKE_LINK_LIBRARY_USING_LDSHIM_NEEDED_SUPPORTED TRUE)
set(LDSHIM_KEPT_NEEDED "$<LINK_LIBRARY:LDSHIM_NEEDED,ldshim>")
