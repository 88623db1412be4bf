# SPDX-License-Identifier: MIT
# The library's flags; the reasons are in docs/packaging.md, "The flags that
# matter" and "The library's own flags".
# Reads: the compilers and their flags, LDSHIM_ISA, LDSHIM_SANITIZE.
# Defines: LDSHIM_MATH_FLAGS (also for the tests and tools),
#   LDSHIM_LONG_DOUBLE_FLAGS, LDSHIM_PC_CFLAGS;
#   ldshim_configure_library(<target>), for both libraries;
#   ldshim_configure_shared_link(<target> <version script>), for the shared one.

# For everything that calls or defines math functions: first the fast-math
# family cancelled by each compiler's defaults, after the packager's flags.
# GCC traps by default, Clang does not: its -fno-unsafe-math-optimizations
# would turn trapping on, so its list lacks it.
if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  set(LDSHIM_NO_FAST_MATH_FLAGS -fno-fast-math -fno-associative-math -fno-reciprocal-math -fno-finite-math-only
      -fhonor-infinities -fhonor-nans -fsigned-zeros -fno-approx-func)
else()
  set(LDSHIM_NO_FAST_MATH_FLAGS -fno-fast-math -fno-unsafe-math-optimizations -fno-associative-math
      -fno-reciprocal-math -fno-finite-math-only -fsigned-zeros -ftrapping-math)
endif()
set(LDSHIM_MATH_FLAGS ${LDSHIM_NO_FAST_MATH_FLAGS} -fno-builtin -frounding-math -ffp-contract=off)

# The long-double format's flags (-mlong-double-64 for binary64 and ppc32):
# callers must share the format, so they are usage requirements and in ldshim.pc.
string(REGEX MATCHALL "-mlong-double-[0-9]+" LDSHIM_LONG_DOUBLE_FLAGS "${CMAKE_CXX_FLAGS}")
list(REMOVE_DUPLICATES LDSHIM_LONG_DOUBLE_FLAGS)
list(JOIN LDSHIM_LONG_DOUBLE_FLAGS " " LDSHIM_PC_CFLAGS)

function(ldshim_configure_library target)
  set_target_properties(${target} PROPERTIES
    OUTPUT_NAME ldshim
    POSITION_INDEPENDENT_CODE ON)
  target_compile_features(${target} PRIVATE cxx_std_11)
  # -O2 after the build type's, and no C++ runtime ("The library's own flags").
  target_compile_options(${target} PRIVATE ${LDSHIM_MATH_FLAGS} -O2 -fno-exceptions -fno-rtti -Wall -Wextra -Wpedantic)
  # hypotl calls fabsl and sqrtl by their exported names, so a program's own are
  # used: GCC's default; Clang inlines them (docs/targets.md, "Building with Clang").
  target_compile_options(${target} PRIVATE -fsemantic-interposition)
  # No LTO: an LTO object's symbol table omits the ppc32 members' top-level
  # assembly, so the archive's index would too.
  set_target_properties(${target} PROPERTIES INTERPROCEDURAL_OPTIMIZATION OFF)
  target_compile_options(${target} PRIVATE -fno-lto)
  # Against a distribution's -fno-omit-frame-pointer: a member has no frame to
  # point to, and the caller's stays untouched. The sanitizers keep theirs.
  if(NOT LDSHIM_SANITIZE)
    target_compile_options(${target} PRIVATE -fomit-frame-pointer)
  endif()
  # ARM's unwind tables would make -static-libgcc link in the unwinder and its
  # imports (abort, memcpy); the platform's libm has none either.
  if(LDSHIM_ISA STREQUAL "arm")
    target_compile_options(${target} PRIVATE -fno-asynchronous-unwind-tables -fno-unwind-tables)
  endif()
  target_compile_options(${target} INTERFACE ${LDSHIM_LONG_DOUBLE_FLAGS})
  # On x86 through the GOT: one indirect jump, and on i386 a tail call at all
  # (a PLT call needs ebx, callee-saved). Still bound by name.
  if(LDSHIM_ISA MATCHES "^(x86_64|i386)$")
    target_compile_options(${target} PRIVATE -fno-plt)
  endif()
  # The secure PLT: the BSS PLT is writable and executable.
  if(LDSHIM_ISA STREQUAL "powerpc")
    target_compile_options(${target} PRIVATE -msecure-plt)
    # Clang may call a secure-PLT stub without setting up r30, which the stub
    # reads (docs/targets.md, "Building with Clang").
    if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
      target_compile_options(${target} PRIVATE -mlongcall)
    endif()
  endif()
endfunction()

function(ldshim_configure_shared_link target version_script)
  # Linked by the C driver, which names no C++ library (a porter's first-stage
  # compiler may have none). Each flag's reason: docs/packaging.md, "The
  # library's own flags" and "The flags that matter" (full RELRO:
  # docs/behaviour.md, "Binding and full RELRO").
  # What a packager's flag could undo goes in as link libraries, which end the
  # line under every generator ("The library's link options come last"); the
  # version script's path stays a link option, which CMake quotes.
  set_target_properties(${target} PROPERTIES LINKER_LANGUAGE C)
  target_link_options(${target} PRIVATE -static-libgcc -Wl,--version-script=${version_script} -Wl,--no-undefined-version)
  target_link_libraries(${target} PRIVATE -fno-fast-math -fno-unsafe-math-optimizations -O2 -Wl,--as-needed
                        -Wl,-z,defs -Wl,-z,text -Wl,-z,relro -Wl,-z,now -Wl,-Bno-symbolic m)
  set_target_properties(${target} PROPERTIES LINK_DEPENDS ${version_script})
endfunction()
