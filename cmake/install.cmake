# SPDX-License-Identifier: MIT
# The installation: the libraries, the generated declarations, the CMake
# package (ldshim::ldshim; cmake/ldshimConfig.cmake.in), ldshim.pc,
# ldshim-direct-calls.pc and the license.
# Reads: LDSHIM_LIBRARY_TARGETS, LDSHIM_BUILD_SHARED, LDSHIM_C99_FUNCTIONS,
#   LDSHIM_UNDECLARED_NAMES, LDSHIM_DECLARATIONS_DIR, LDSHIM_PC_INCLUDE_FLAG,
#   LDSHIM_PC_CFLAGS, GNUInstallDirs' directories.

# The option, stated in ldshim.pc (c99_functions) and the CMake package
# (ldshim_C99_FUNCTIONS) only where it is on, so a build without it installs
# the same files as before the option existed.
set(LDSHIM_PC_C99_FUNCTIONS "")
set(LDSHIM_CONFIG_C99_FUNCTIONS "")
if(LDSHIM_C99_FUNCTIONS)
  set(LDSHIM_PC_C99_FUNCTIONS "\n# Built with the rest of C99's long-double functions (LDSHIM_C99_FUNCTIONS).\nc99_functions=yes")
  set(LDSHIM_CONFIG_C99_FUNCTIONS "\n# The library also exports the rest of C99's long-double functions.\nset(ldshim_C99_FUNCTIONS ON)")
endif()

# ldshim.pc is conventional, as the sysroot rule needs (docs/packaging.md,
# "pkg-config in a sysroot"). Its prefix is the one installed to, so the
# installed file is written then, before anything else (cmake/pc_file.cmake);
# the build tree's, with the configured prefix, is for the tests. The template
# is configured here once, leaving the paths and their quoting for then.
include(cmake/pc_file.cmake)
set(LDSHIM_PC_CFLAGS_WITH_PATHS "")
if(LDSHIM_PC_INCLUDE_FLAG)
  set(LDSHIM_PC_CFLAGS_WITH_PATHS "@LDSHIM_PC_QUOTE@${LDSHIM_PC_INCLUDE_FLAG}@LDSHIM_PC_QUOTE@")
endif()
string(STRIP "${LDSHIM_PC_CFLAGS_WITH_PATHS} ${LDSHIM_PC_CFLAGS}" LDSHIM_PC_CFLAGS)
foreach(second_pass PREFIX LIBDIR INCLUDEDIR QUOTE)
  set(LDSHIM_PC_${second_pass} "@LDSHIM_PC_${second_pass}@")
endforeach()
configure_file(cmake/ldshim.pc.in ${PROJECT_BINARY_DIR}/ldshim.pc.in @ONLY)
ldshim_pc_values("${CMAKE_INSTALL_PREFIX}" "${CMAKE_INSTALL_LIBDIR}" "${CMAKE_INSTALL_INCLUDEDIR}")
configure_file(${PROJECT_BINARY_DIR}/ldshim.pc.in ${PROJECT_BINARY_DIR}/ldshim.pc @ONLY)
install(CODE "include([==[${PROJECT_SOURCE_DIR}/cmake/pc_file.cmake]==])
ldshim_install_pc([==[${PROJECT_BINARY_DIR}/ldshim.pc.in]==] \"\${CMAKE_INSTALL_PREFIX}\"
                  [==[${CMAKE_INSTALL_LIBDIR}]==] [==[${CMAKE_INSTALL_INCLUDEDIR}]==])")
include(CMakePackageConfigHelpers)
if(LDSHIM_BUILD_SHARED)
  set_target_properties(ldshim PROPERTIES EXPORT_NAME ldshim_shared)
endif()
set_target_properties(ldshim_static PROPERTIES EXPORT_NAME ldshim_static)
install(TARGETS ${LDSHIM_LIBRARY_TARGETS} EXPORT ldshimTargets
        LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
        ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR})
if(LDSHIM_UNDECLARED_NAMES)
  install(FILES ${LDSHIM_DECLARATIONS_DIR}/math.h ${LDSHIM_DECLARATIONS_DIR}/cmath
          DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/ldshim)
endif()
set(LDSHIM_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/ldshim)
install(EXPORT ldshimTargets NAMESPACE ldshim:: DESTINATION ${LDSHIM_CMAKE_DIR})
configure_package_config_file(cmake/ldshimConfig.cmake.in ${PROJECT_BINARY_DIR}/ldshimConfig.cmake
                              INSTALL_DESTINATION ${LDSHIM_CMAKE_DIR})
write_basic_package_version_file(${PROJECT_BINARY_DIR}/ldshimConfigVersion.cmake COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/ldshimConfig.cmake ${PROJECT_BINARY_DIR}/ldshimConfigVersion.cmake
        DESTINATION ${LDSHIM_CMAKE_DIR})
# ldshim-direct-calls.pc: ldshim's flags and LDSHIM_DIRECT_CALLS, as
# ldshim::direct_calls gives them; installed in every build, as that target is.
configure_file(cmake/ldshim-direct-calls.pc.in ${PROJECT_BINARY_DIR}/ldshim-direct-calls.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/ldshim-direct-calls.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
# The license, where distributions look for a package's (share/doc/ldshim).
install(FILES LICENSE DESTINATION ${CMAKE_INSTALL_DOCDIR})
