# SPDX-License-Identifier: MIT
# The generated declarations (cmake/math.h.in, as math.h and cmath). Reads
# LDSHIM_ENTRY_POINTS and LDSHIM_UNBUILT_NAMES, their LDSHIM_DECLARATION_<name>
# and LDSHIM_PLATFORM_<name> (cmake/entry_points.cmake), LDSHIM_LONG_DOUBLE_FLAGS,
# LDSHIM_LONG_DOUBLE_IS_BINARY64, LDSHIM_LONG_DOUBLE_DIGITS and
# LDSHIM_LIBRARY_TARGETS. Defines
# LDSHIM_UNDECLARED_NAMES, LDSHIM_DECLARATIONS_DIR and LDSHIM_PC_INCLUDE_FLAG,
# and adds the directory to the libraries' include flags where it is written.

# Only where <math.h> lacks names: all on uClibc-ng without long-double math, none on glibc
# (-mlong-double-64 or not). See docs/packaging.md, "The declarations on a C library without long-double math".
ldshim_find_undeclared_names(LDSHIM_UNDECLARED_NAMES)
set(LDSHIM_DECLARATIONS_DIR ${PROJECT_BINARY_DIR}/declarations)
file(REMOVE_RECURSE ${LDSHIM_DECLARATIONS_DIR})
set(LDSHIM_PC_INCLUDE_FLAG "")
if(LDSHIM_UNDECLARED_NAMES)
  list(JOIN LDSHIM_UNDECLARED_NAMES ", " names)
  message(STATUS "ldshim: <math.h> does not declare ${names}: the library's include flags add declarations")
  # LDSHIM_DIRECT_CALLS, where long double is binary64: each forwarding member
  # named as its platform function (docs/behaviour.md, "Direct calls").
  set(LDSHIM_DECLARATIONS "")
  set(LDSHIM_DIRECT_CALL_DECLARATIONS "")
  foreach(name IN LISTS LDSHIM_UNDECLARED_NAMES)
    string(APPEND LDSHIM_DECLARATIONS "${LDSHIM_DECLARATION_${name}};\n")
    if(LDSHIM_LONG_DOUBLE_IS_BINARY64 AND LDSHIM_PLATFORM_${name})
      string(APPEND LDSHIM_DIRECT_CALL_DECLARATIONS
             "${LDSHIM_DECLARATION_${name}} __asm__(LDSHIM_LABEL \"${LDSHIM_PLATFORM_${name}}\");\n")
    endif()
  endforeach()
  # Without LDSHIM_C99_FUNCTIONS, C99's other undeclared names, for C++ callers
  # alone, under a link name that asks for the option (docs/behaviour.md, "C++ callers").
  set(LDSHIM_UNBUILT_DECLARATIONS "")
  set(undeclared_unbuilt "")
  if(LDSHIM_UNBUILT_NAMES)
    ldshim_unreferable_names(undeclared_unbuilt "#include <math.h>" ${LDSHIM_UNBUILT_NAMES})
  endif()
  if(undeclared_unbuilt)
    set(plain "")
    set(builtin "")
    foreach(name IN LISTS undeclared_unbuilt)
      set(label "__asm__(LDSHIM_LABEL \"${name}__needs_ldshim_built_with_LDSHIM_C99_FUNCTIONS\")")
      string(APPEND plain "${LDSHIM_DECLARATION_${name}} ${label};\n")
      string(REPLACE "(${name})" "(__builtin_${name})" declaration "${LDSHIM_DECLARATION_${name}}")
      string(APPEND builtin "${declaration} ${label};\n")
    endforeach()
    set(LDSHIM_UNBUILT_DECLARATIONS "#if defined(__cplusplus) && defined(__GNUC__)
/* C99's other long-double functions, which this ldshim was built without
   (LDSHIM_C99_FUNCTIONS): a C++ library's <cmath> names them. */
${plain}#ifdef __clang__
${builtin}#endif
#endif
")
  endif()
  # The header stops a caller compiled for another long double than
  # LDSHIM_LONG_DOUBLE_DIGITS says, which would pass a different type.
  if(NOT LDSHIM_LONG_DOUBLE_DIGITS)
    message(FATAL_ERROR "ldshim: the compiler's long double is none of binary64, x87's, IBM's double-double or binary128")
  endif()
  list(JOIN LDSHIM_LONG_DOUBLE_FLAGS " " flags)
  set(LDSHIM_LONG_DOUBLE_ADVICE "compile it with ${flags}, as ldshim was")
  if(NOT LDSHIM_LONG_DOUBLE_FLAGS)
    set(LDSHIM_LONG_DOUBLE_ADVICE "compile it without -mlong-double- flags, as ldshim was")
  endif()
  foreach(header math.h cmath)
    set(LDSHIM_NEXT_HEADER ${header})
    configure_file(cmake/math.h.in ${LDSHIM_DECLARATIONS_DIR}/${header} @ONLY)
  endforeach()
  foreach(target IN LISTS LDSHIM_LIBRARY_TARGETS)
    target_include_directories(${target} INTERFACE $<BUILD_INTERFACE:${LDSHIM_DECLARATIONS_DIR}>
                               $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}/ldshim>)
    # Imported as -I, not -isystem (before CMake 3.25, ldshimConfig.cmake.in sees to it).
    set_target_properties(${target} PROPERTIES EXPORT_NO_SYSTEM ON)
  endforeach()
  set(LDSHIM_PC_INCLUDE_FLAG "-I\${includedir}/ldshim")
endif()
