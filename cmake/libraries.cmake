# SPDX-License-Identifier: MIT
# The libraries and their CMake names. Reads LDSHIM_BUILD_SHARED and
# LDSHIM_USE_STATIC_LIBS (cmake/options.cmake), LDSHIM_VERSION_SCRIPT and
# LDSHIM_MEMBER_SOURCES (cmake/entry_points.cmake) and the functions of
# cmake/library_flags.cmake. Defines the targets ldshim (unless static only)
# and ldshim_static, LDSHIM_LIBRARY_TARGETS (those of them built), the
# aliases ldshim::ldshim, ldshim::ldshim_shared and ldshim::ldshim_static,
# and ldshim::direct_calls.

# The libraries: the shared one (unless static only) and the static archive,
# one member per entry point, as a C library's archive has.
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

# The names of the installed package, for projects that build the library as
# a subproject (add_subdirectory or FetchContent). Aliases, not interface
# targets, so that the library stands where the consumer names it on the link
# line: ahead of the platform's libm. In a static-only build there is no
# ldshim::ldshim_shared, and ldshim::ldshim is the archive.
add_library(ldshim::ldshim_static ALIAS ldshim_static)
if(LDSHIM_BUILD_SHARED)
  add_library(ldshim::ldshim_shared ALIAS ldshim)
endif()
if(LDSHIM_USE_STATIC_LIBS OR NOT LDSHIM_BUILD_SHARED)
  add_library(ldshim::ldshim ALIAS ldshim_static)
else()
  add_library(ldshim::ldshim ALIAS ldshim)
endif()
# ldshim::direct_calls: ldshim::ldshim, with LDSHIM_DIRECT_CALLS defined for
# its callers (their calls of the forwarding members bound to the platform
# functions; docs/behaviour.md, "Direct calls"). It exists in every build, so
# that a consumer names it without a test; where no header is generated, the
# definition has nothing to act on. The library is a direct link dependency
# of the consumer, so that it stands where the consumer names
# ldshim::direct_calls, ahead of libm (as a dependency of an interface
# target, CMake would put it after every library the consumer names). The
# installed package defines its own, on the consumer's ldshim::ldshim
# (cmake/ldshimConfig.cmake.in). CMake before 3.24 has no direct link
# dependency, and puts the library after the consumer's libraries.
add_library(ldshim_direct_calls INTERFACE)
target_compile_definitions(ldshim_direct_calls INTERFACE LDSHIM_DIRECT_CALLS)
if(CMAKE_VERSION VERSION_LESS 3.24)
  target_link_libraries(ldshim_direct_calls INTERFACE ldshim::ldshim)
else()
  set_target_properties(ldshim_direct_calls PROPERTIES INTERFACE_LINK_LIBRARIES_DIRECT ldshim::ldshim)
endif()
add_library(ldshim::direct_calls ALIAS ldshim_direct_calls)
