# SPDX-License-Identifier: MIT
# The library's flags, each with its reason. Reads the compilers, their
# flags, LDSHIM_ISA and LDSHIM_SANITIZE. Defines LDSHIM_MATH_FLAGS (also for
# the tests and tools), LDSHIM_LONG_DOUBLE_FLAGS and LDSHIM_PC_CFLAGS, and
# the functions ldshim_configure_library(<target>), for both libraries, and
# ldshim_configure_shared_link(<target> <version script>), for the shared one.

# Flags every piece of this project that calls or defines math functions is
# built with:
#  -fno-builtin       every call of a math function is a real call (GCC would
#                     otherwise expand sqrt, floor, ceil and fabsl inline, and
#                     fold calls with constant arguments);
#  -frounding-math    code runs correctly in every rounding mode;
#  -ffp-contract=off  no fused multiply-add, so hypotl rounds both squares on
#                     every target alike;
# and first, the fast-math family cancelled, whatever CMAKE_<LANG>_FLAGS or
# CFLAGS/CXXFLAGS say (they come earlier on the command line): each of
# -ffast-math, -funsafe-math-optimizations, -ffinite-math-only,
# -fassociative-math, -freciprocal-math, -fno-signed-zeros and
# -fno-trapping-math changes hypotl's results. The negations are the compiler's
# defaults, so a build without those flags compiles to the same code. GCC's
# and Clang's defaults differ: GCC traps (-ftrapping-math) and Clang does
# not, and Clang's -fno-unsafe-math-optimizations would turn its trapping on.
# -Ofast needs nothing here: the library's own -O2 comes after it.
if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  set(LDSHIM_NO_FAST_MATH_FLAGS -fno-fast-math -fno-associative-math -fno-reciprocal-math -fno-finite-math-only
      -fhonor-infinities -fhonor-nans -fsigned-zeros -fno-approx-func)
else()
  set(LDSHIM_NO_FAST_MATH_FLAGS -fno-fast-math -fno-unsafe-math-optimizations -fno-associative-math
      -fno-reciprocal-math -fno-finite-math-only -fsigned-zeros -ftrapping-math)
endif()
set(LDSHIM_MATH_FLAGS ${LDSHIM_NO_FAST_MATH_FLAGS} -fno-builtin -frounding-math -ffp-contract=off)

# The flags that choose the long-double format (-mlong-double-64 for the
# binary64 host build and the PowerPC target). Code that calls the library
# must be compiled for the same format, so they are part of its usage
# requirements and of ldshim.pc's Cflags.
string(REGEX MATCHALL "-mlong-double-[0-9]+" LDSHIM_LONG_DOUBLE_FLAGS "${CMAKE_CXX_FLAGS}")
list(REMOVE_DUPLICATES LDSHIM_LONG_DOUBLE_FLAGS)
list(JOIN LDSHIM_LONG_DOUBLE_FLAGS " " LDSHIM_PC_CFLAGS)

function(ldshim_configure_library target)
  set_target_properties(${target} PROPERTIES
    OUTPUT_NAME ldshim
    POSITION_INDEPENDENT_CODE ON)
  target_compile_features(${target} PRIVATE cxx_std_11)
  # Nothing in the library throws or needs run-time type information, and
  # neither may pull in the C++ runtime.
  # -O2 comes after the build type's flags: a member compiled at -O0 would
  # keep its argument in a stack frame, whatever the build type.
  target_compile_options(${target} PRIVATE ${LDSHIM_MATH_FLAGS} -O2 -fno-exceptions -fno-rtti -Wall -Wextra -Wpedantic)
  # hypotl calls fabsl and sqrtl through their exported names, so that a
  # program's own definitions are used: GCC's default, not Clang's (which
  # inlines them), so asked for of every compiler.
  target_compile_options(${target} PRIVATE -fsemantic-interposition)
  # No link-time optimisation, whatever the packager's flags: the ppc32
  # members are top-level assembly, which an LTO object's symbol table does
  # not list, so the archive's index (and the linker) would never see them.
  # A single source file has nothing to gain from LTO.
  set_target_properties(${target} PROPERTIES INTERPROCEDURAL_OPTIMIZATION OFF)
  target_compile_options(${target} PRIVATE -fno-lto)
  # A forwarding member has no frame of its own to point to: with a frame
  # pointer (-fno-omit-frame-pointer in a distribution's flags) it would push
  # one around its tail call. Omitting it leaves the caller's frame pointer
  # untouched, so frame-pointer unwinding from inside the platform function
  # still finds the caller. The sanitizers keep theirs.
  if(NOT LDSHIM_SANITIZE)
    target_compile_options(${target} PRIVATE -fomit-frame-pointer)
  endif()
  # ARM's unwind tables (-fasynchronous-unwind-tables in a distribution's
  # flags) name the unwinder's personality routines, which -static-libgcc
  # would link into the library with the unwinder and its imports (abort,
  # memcpy). The platform's libm has none either; a debugger unwinds from -g's
  # call-frame information.
  if(LDSHIM_ISA STREQUAL "arm")
    target_compile_options(${target} PRIVATE -fno-asynchronous-unwind-tables -fno-unwind-tables)
  endif()
  target_compile_options(${target} INTERFACE ${LDSHIM_LONG_DOUBLE_FLAGS})
  # On x86, call the platform functions through the GOT: a forwarding member
  # is then one indirect jump, instead of a jump to a PLT stub that jumps again.
  # On 32-bit x86 it is also what makes it a tail call at all: a call through
  # the PLT of position-independent code needs the GOT pointer in ebx, which
  # is callee-saved, so the member would save it in a frame and make a real
  # call; through the GOT, any register holds the pointer. Calls still bind
  # by name (a program's own sqrtl still wins); only lazy binding is given
  # up. On 32-bit PowerPC the inline sequence is longer than the secure-PLT
  # call, so it keeps the PLT.
  if(LDSHIM_ISA MATCHES "^(x86_64|i386)$")
    target_compile_options(${target} PRIVATE -fno-plt)
  endif()
  # On 32-bit PowerPC, the secure PLT: read-only code, the PLT a table of
  # addresses. The BSS PLT (Clang's default there, and GCC's where it is not
  # configured with --enable-secureplt) is writable and executable.
  if(LDSHIM_ISA STREQUAL "powerpc")
    target_compile_options(${target} PRIVATE -msecure-plt)
    # Clang can call through a secure-PLT stub without setting up r30, which
    # the stub reads; -mlongcall's calls load from the GOT instead
    # (docs/targets.md, "Building with Clang").
    if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
      target_compile_options(${target} PRIVATE -mlongcall)
    endif()
  endif()
endfunction()

function(ldshim_configure_shared_link target version_script)
  # The library needs only the platform's math and C libraries: it is linked
  # by the C driver, which names no C++ library (the C++ driver's would, and
  # a porter's first-stage compiler may have none for the target), so the
  # link itself shows that the source needs none; --as-needed leaves out of
  # the dynamic section any library the driver adds that nothing calls,
  # -static-libgcc links the compiler's helpers in (hypotl's arithmetic calls
  # them where floating point is done in software, as on ARM soft-float),
  # -z defs makes any other dependency a link error, and -z text forbids
  # text relocations.
  # -z relro -z now (full RELRO): the loader binds every platform function by
  # name at load time and then makes the tables it filled read-only, so no
  # function pointer of the library stays writable while the program runs.
  # -Bno-symbolic: hypotl reaches fabsl and sqrtl through their exported
  # names, which -Bsymbolic or -Bsymbolic-functions (Ubuntu's default) would
  # bind inside the library (every row's linker, GNU ld 2.40, has it).
  # The version script gives the entry points the version LDSHIM_1 and makes
  # everything else local (see cmake/ldshim.map.in); --no-undefined-version
  # makes a name it lists that the source does not define a link error,
  # naming it (GNU ld's default ignores the name).
  # -fno-fast-math -fno-unsafe-math-optimizations -O2 (CMake passes the
  # linker language's CMAKE_C_FLAGS to the link too): GCC's driver adds
  # crtfastmath.o to a link with -ffast-math, -funsafe-math-optimizations or
  # -Ofast on its line, unless a later -fno- form or -O option overrides it;
  # its constructor would set flush-to-zero in every process that loads the
  # library. Clang's driver adds it likewise, and honours the same overrides.
  # The options a packager's flag could undo must come after the packager's:
  # given as link libraries, ahead of -lm, for the link libraries end the
  # line under every generator, while the link options come after
  # CMAKE_SHARED_LINKER_FLAGS (LDFLAGS) under Ninja but before them under
  # Unix Makefiles. The version script's path stays a link option, which
  # CMake quotes.
  set_target_properties(${target} PROPERTIES LINKER_LANGUAGE C)
  target_link_options(${target} PRIVATE -static-libgcc -Wl,--version-script=${version_script} -Wl,--no-undefined-version)
  target_link_libraries(${target} PRIVATE -fno-fast-math -fno-unsafe-math-optimizations -O2 -Wl,--as-needed
                        -Wl,-z,defs -Wl,-z,text -Wl,-z,relro -Wl,-z,now -Wl,-Bno-symbolic m)
  set_target_properties(${target} PROPERTIES LINK_DEPENDS ${version_script})
endfunction()
