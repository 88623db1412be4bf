# SPDX-License-Identifier: MIT
# The libraries and their CMake names. Reads LDSHIM_BUILD_SHARED and
# LDSHIM_USE_STATIC_LIBS (cmake/options.cmake), LDSHIM_VERSION_SCRIPT and
# LDSHIM_MEMBER_SOURCES (cmake/entry_points.cmake) and the functions of
# cmake/library_flags.cmake. Defines the targets ldshim (unless static only)
# and ldshim_static (one member per entry point), LDSHIM_LIBRARY_TARGETS (those
# built), the aliases ldshim::ldshim, ldshim::ldshim_shared and
# ldshim::ldshim_static, and ldshim::direct_calls.

set(LDSHIM_SOURCES src/math_stubs_long_double.cpp)
set(LDSHIM_LIBRARY_TARGETS ldshim_static)
if(LDSHIM_BUILD_SHARED)
  list(PREPEND LDSHIM_LIBRARY_TARGETS ldshim)
  add_library(ldshim SHARED ${LDSHIM_SOURCES})
  ldshim_configure_library(ldshim)
  set_target_properties(ldshim PROPERTIES
    VERSION ${PROJECT_VERSION}
    SOVERSION ${PROJECT_VERSION_MAJOR})
  ldshim_configure_shared_link(ldshim ${LDSHIM_VERSION_SCRIPT})
endif()
add_library(ldshim_static STATIC ${LDSHIM_MEMBER_SOURCES})
ldshim_configure_library(ldshim_static)
ldshim_check_members(ldshim_static)
target_include_directories(ldshim_static PRIVATE ${PROJECT_SOURCE_DIR}/src)
target_link_libraries(ldshim_static INTERFACE m)

# The installed package's names, for a subproject's consumers: aliases, not interface targets, so
# the library stands where the consumer names it, ahead of libm. Static-only: no ldshim_shared.
add_library(ldshim::ldshim_static ALIAS ldshim_static)
if(LDSHIM_BUILD_SHARED)
  add_library(ldshim::ldshim_shared ALIAS ldshim)
endif()
if(LDSHIM_USE_STATIC_LIBS OR NOT LDSHIM_BUILD_SHARED)
  add_library(ldshim::ldshim ALIAS ldshim_static)
else()
  add_library(ldshim::ldshim ALIAS ldshim)
endif()
# ldshim::direct_calls: ldshim::ldshim with LDSHIM_DIRECT_CALLS, in every build,
# linked directly, ahead of libm (docs/behaviour.md, "Direct calls"). The
# installed package defines its own (cmake/ldshimConfig.cmake.in).
add_library(ldshim_direct_calls INTERFACE)
target_compile_definitions(ldshim_direct_calls INTERFACE LDSHIM_DIRECT_CALLS)
if(CMAKE_VERSION VERSION_LESS 3.24)
  target_link_libraries(ldshim_direct_calls INTERFACE ldshim::ldshim)
else()
  set_target_properties(ldshim_direct_calls PROPERTIES INTERFACE_LINK_LIBRARIES_DIRECT ldshim::ldshim)
endif()
add_library(ldshim::direct_calls ALIAS ldshim_direct_calls)
