// SPDX-License-Identifier: MIT
// Long-double math entry points for C libraries that only provide the
// double-precision functions.
//
// This file deliberately does not include <math.h>: on targets where long
// double is binary64, the C library's header can redirect the long-double
// names onto the double ones with assembler labels, so that a definition of
// `sinl` here would silently define `sin`. The platform functions are declared
// below with their standard prototypes instead.
//
// The build compiles this file with -fno-builtin so that every forwarding
// member makes a real call to its platform function (GCC otherwise expands
// sqrt, floor and ceil inline), and with semantic interposition so that
// hypotl reaches fabsl and sqrtl through their exported names.
//
// The shared library is this file compiled whole. The static archive holds
// one object per entry point, as a C library's archive does, so that a static
// program links only the members it calls and each brings only its own
// platform function: each object is this file compiled with
// LDSHIM_ONE_MEMBER and LDSHIM_MEMBER_<name> defined (see cmake/entry_points.cmake),
// which keeps that one definition and leaves out the rest.
//
// Nothing here comes from the C++ library: <float.h> is the compiler's own
// header and the infinity a builtin, so that a compiler with no C++ library
// for the target (a porter's first-stage compiler) builds the file.

#include <float.h>  // NOLINT(modernize-deprecated-headers): the compiler's own; <cfloat> is the C++ library's

// The fast-math family changes hypotl's results (-fassociative-math turns
// its halved sum into one that overflows, -ffinite-math-only drops its
// infinities). The CMake build cancels these flags after the packager's; a
// compile of this file by other means that has one on stops here, naming it.
// The compilers announce each as a predefined macro (Clang only the first
// two).
#if defined(__FAST_MATH__)
#error "ldshim: compiled with -ffast-math (or -Ofast); build without it, or through the CMake build"
#elif defined(__FINITE_MATH_ONLY__) && __FINITE_MATH_ONLY__
#error "ldshim: compiled with -ffinite-math-only; build without it, or through the CMake build"
#elif defined(__ASSOCIATIVE_MATH__)
#error "ldshim: compiled with -fassociative-math (or -funsafe-math-optimizations); build without it"
#elif defined(__RECIPROCAL_MATH__)
#error "ldshim: compiled with -freciprocal-math (or -funsafe-math-optimizations); build without it"
#elif defined(__NO_SIGNED_ZEROS__)
#error "ldshim: compiled with -fno-signed-zeros (or -funsafe-math-optimizations); build without it"
#elif defined(__NO_TRAPPING_MATH__)
#error "ldshim: compiled with -fno-trapping-math (or -funsafe-math-optimizations); build without it"
#endif

extern "C" {

double acos(double) noexcept;
double asin(double) noexcept;
double atan(double) noexcept;
double atan2(double, double) noexcept;
double ceil(double) noexcept;
double cos(double) noexcept;
double cosh(double) noexcept;
double exp(double) noexcept;
double floor(double) noexcept;
double fmod(double, double) noexcept;
double frexp(double, int *) noexcept;
double ldexp(double, int) noexcept;
double log(double) noexcept;
double log10(double) noexcept;
double modf(double, double *) noexcept;
double pow(double, double) noexcept;
double sin(double) noexcept;
double sinh(double) noexcept;
double sqrt(double) noexcept;
double tan(double) noexcept;
double tanh(double) noexcept;

#ifdef LDSHIM_C99_FUNCTIONS
double acosh(double) noexcept;
double asinh(double) noexcept;
double atanh(double) noexcept;
double cbrt(double) noexcept;
double copysign(double, double) noexcept;
double erf(double) noexcept;
double erfc(double) noexcept;
double exp2(double) noexcept;
double expm1(double) noexcept;
double fdim(double, double) noexcept;
double fma(double, double, double) noexcept;
double fmax(double, double) noexcept;
double fmin(double, double) noexcept;
int ilogb(double) noexcept;
double lgamma(double) noexcept;
long long llrint(double) noexcept;
long long llround(double) noexcept;
double log1p(double) noexcept;
double log2(double) noexcept;
double logb(double) noexcept;
long lrint(double) noexcept;
long lround(double) noexcept;
double nan(const char *) noexcept;
double nearbyint(double) noexcept;
double nextafter(double, double) noexcept;
double nexttoward(double, long double) noexcept;
double remainder(double, double) noexcept;
double remquo(double, double, int *) noexcept;
double rint(double) noexcept;
double round(double) noexcept;
double scalbln(double, long) noexcept;
double scalbn(double, int) noexcept;
double tgamma(double) noexcept;
double trunc(double) noexcept;
#endif

}  // extern "C"

#if !defined(LDSHIM_ONE_MEMBER) || defined(LDSHIM_MEMBER_hypotl)
// On 32-bit x86, x87 arithmetic would carry hypotl's steps in extended
// precision (and range), and they would not round as in binary64: there its
// arithmetic is done in SSE2, whose binary64 operations round each step.
// Its arguments and result still pass on the stack and in st(0).
// NOLINTBEGIN(cppcoreguidelines-macro-usage): an attribute, by target
#if defined(__i386__) && LDBL_MANT_DIG == DBL_MANT_DIG && defined(__clang__)
#define LDSHIM_BINARY64_ARITHMETIC __attribute__((target("sse2")))
#elif defined(__i386__) && LDBL_MANT_DIG == DBL_MANT_DIG
#define LDSHIM_BINARY64_ARITHMETIC __attribute__((target("sse2,fpmath=sse")))
#else
#define LDSHIM_BINARY64_ARITHMETIC
#endif
// NOLINTEND(cppcoreguidelines-macro-usage)

namespace {

constexpr long double kInfinity = __builtin_huge_vall();
constexpr long double kHalfMax = LDBL_MAX / 2;

// The scaled hypotenuse of x and y, given s = |x| + |y| (finite, nonzero).
// Both quotients lie in [-1, 1], so the squares neither overflow nor, for
// arguments of like size, underflow.
LDSHIM_BINARY64_ARITHMETIC long double scaled_hypot(long double x, long double y, long double s) noexcept;

}  // namespace
#endif

// LDSHIM_FORWARD(entry, platform, parameters, arguments) defines the
// forwarding member `entry`: one call of `platform` with the arguments as
// they stand, returning its result. LDSHIM_FORWARD_RESULT(result, ...) does
// the same for a member whose result is not long double (an integer); the
// assembly below is the same for both, since it never touches the argument
// or result registers.
//
// On 32-bit PowerPC with binary64 long double (passed and returned as a
// double, so a member has nothing to convert) the member is written in
// assembly: GCC gives a compiled member a frame and a real call, to keep r30
// for the secure PLT's stub (docs/performance.md, "ppc32: a frameless tail
// call"). The sequence below is a frameless tail call instead: it keeps the
// return address in r0 while it reads the program counter, loads the platform
// function's address from a word of its own that the dynamic loader relocates
// by name at load time (R_PPC_ADDR32 in .data.rel.ro, read-only once
// relocated), and branches there through the count register. The argument
// and result registers are never touched. The CFI tells unwinders where the
// return address is at every instruction.
//
// On 32-bit PA-RISC with binary64 long double the member is one branch to
// the platform function. GCC makes sibling calls there only to functions
// that bind locally, so a compiled member gets a 64-byte frame, a call
// through the import stub and a second return (7 instructions, 3 stores).
// But at entry r19 already holds the library's own linkage-table pointer,
// which the stub the linker puts between the branch and the function needs,
// and rp the caller's return address: `b,n` (its delay slot nullified)
// reaches the stub, the stub loads the function's address and linkage-table
// pointer from its PLT entry (filled by name at load time, R_PARISC_IPLT)
// and branches there, and the function returns straight to the caller.
// Callers restore their own r19 after any call, as every call through a stub
// changes it. No register but those the stub sets and no memory is touched;
// sp and rp never change, so the unwind entry (.CALLINFO: no frame, no
// calls, the return address left in rp) and the default call-frame rules
// hold at every instruction.
// NOLINTBEGIN(cppcoreguidelines-macro-usage): the macro defines functions,
// which no template can.
#if defined(__powerpc__) && !defined(__powerpc64__) && LDBL_MANT_DIG == DBL_MANT_DIG
#define LDSHIM_FORWARD_RESULT(result, entry, platform, parameters, arguments)     \
  result entry parameters noexcept;                                               \
  __asm__(".pushsection .text\n"                                                  \
          ".globl " #entry "\n"                                                   \
          ".type " #entry ", @function\n"                                         \
          ".p2align 2\n" #entry ":\n"                                             \
          ".cfi_startproc\n"                                                      \
          "mflr 0\n"                                                              \
          ".cfi_register 65, 0\n" /* the return address is in r0 ... */           \
          "bcl 20, 31, 1f\n"                                                      \
          "1: mflr 12\n"                                                          \
          "mtlr 0\n"                                                              \
          ".cfi_restore 65\n" /* ... and back in the link register */             \
          "addis 12, 12, .Lldshim_" #entry "_address - 1b@ha\n"                    \
          "lwz 12, .Lldshim_" #entry "_address - 1b@l(12)\n"                       \
          "mtctr 12\n"                                                            \
          "bctr\n"                                                                \
          ".cfi_endproc\n"                                                        \
          ".size " #entry ", . - " #entry "\n"                                    \
          ".section .data.rel.ro, \"aw\"\n"                                       \
          ".p2align 2\n"                                                          \
          ".Lldshim_" #entry "_address: .long " #platform "\n"                     \
          ".popsection\n");
// GCC records the floating-point ABI of the object (hard float, 64-bit long
// double) as a GNU attribute, which the linker compares across the objects
// it links; Clang does not, so the file states it for Clang.
#if defined(__clang__) && !defined(_SOFT_FLOAT)
__asm__(".gnu_attribute 4, 9");
#endif
#elif defined(__hppa__) && !defined(__LP64__) && LDBL_MANT_DIG == DBL_MANT_DIG
#define LDSHIM_FORWARD_RESULT(result, entry, platform, parameters, arguments)     \
  result entry parameters noexcept;                                               \
  __asm__(".pushsection .text\n"                                                  \
          ".globl " #entry "\n"                                                   \
          ".type " #entry ", @function\n"                                         \
          ".align 4\n" #entry ":\n"                                              \
          ".PROC\n"                                                              \
          ".CALLINFO FRAME=0,NO_CALLS\n"                                         \
          ".ENTRY\n"                                                             \
          ".cfi_startproc\n"                                                     \
          "b,n " #platform "\n"                                                  \
          "nop\n" /* the nullified delay slot */                                 \
          ".cfi_endproc\n"                                                       \
          ".EXIT\n"                                                              \
          ".PROCEND\n"                                                           \
          ".size " #entry ", . - " #entry "\n"                                   \
          ".popsection\n");
#else
#define LDSHIM_FORWARD_RESULT(result, entry, platform, parameters, arguments) \
  result entry parameters noexcept { return platform arguments; }
#endif
#define LDSHIM_FORWARD(entry, platform, parameters, arguments) \
  LDSHIM_FORWARD_RESULT(long double, entry, platform, parameters, arguments)
// NOLINTEND(cppcoreguidelines-macro-usage)

extern "C" {

#if !defined(LDSHIM_ONE_MEMBER) || defined(LDSHIM_MEMBER_fabsl)
// GCC's 32-bit PowerPC back end lays frames out differently whenever the
// stack protector is on for the file (-fstack-protector-strong, as the
// distributions build), and then gives even fabsl, which has nothing to
// protect, a 16-byte frame. The no_stack_protector attribute keeps that
// layout; turning the option off for fabsl alone (the optimize attribute)
// does not. The protector stays on for the rest (modfl's local is what it
// protects).
// NOLINTBEGIN(cppcoreguidelines-macro-usage): an attribute, by compiler
#if defined(__powerpc__) && !defined(__powerpc64__) && !defined(__clang__) && \
    (defined(__SSP__) || defined(__SSP_STRONG__) || defined(__SSP_ALL__) || defined(__SSP_EXPLICIT__))
#define LDSHIM_NO_STACK_PROTECTOR __attribute__((optimize("no-stack-protector")))
#else
#define LDSHIM_NO_STACK_PROTECTOR
#endif
// NOLINTEND(cppcoreguidelines-macro-usage)
LDSHIM_NO_STACK_PROTECTOR long double fabsl(long double x) noexcept {
  // GCC's builtin is the sign-bit operation itself (fabs on PowerPC and x87,
  // a mask on SSE): no rounding, no exception, and a signalling NaN keeps its
  // payload. It is expanded inline even under -fno-builtin.
  return __builtin_fabsl(x);
}
#endif

#if !defined(LDSHIM_ONE_MEMBER) || defined(LDSHIM_MEMBER_acosl)
LDSHIM_FORWARD(acosl, acos, (long double x), (x))
#endif

#if !defined(LDSHIM_ONE_MEMBER) || defined(LDSHIM_MEMBER_asinl)
LDSHIM_FORWARD(asinl, asin, (long double x), (x))
#endif

#if !defined(LDSHIM_ONE_MEMBER) || defined(LDSHIM_MEMBER_atanl)
LDSHIM_FORWARD(atanl, atan, (long double x), (x))
#endif

#if !defined(LDSHIM_ONE_MEMBER) || defined(LDSHIM_MEMBER_atan2l)
LDSHIM_FORWARD(atan2l, atan2, (long double y, long double x), (y, x))
#endif

#if !defined(LDSHIM_ONE_MEMBER) || defined(LDSHIM_MEMBER_ceill)
LDSHIM_FORWARD(ceill, ceil, (long double x), (x))
#endif

#if !defined(LDSHIM_ONE_MEMBER) || defined(LDSHIM_MEMBER_cosl)
LDSHIM_FORWARD(cosl, cos, (long double x), (x))
#endif

#if !defined(LDSHIM_ONE_MEMBER) || defined(LDSHIM_MEMBER_coshl)
LDSHIM_FORWARD(coshl, cosh, (long double x), (x))
#endif

#if !defined(LDSHIM_ONE_MEMBER) || defined(LDSHIM_MEMBER_expl)
LDSHIM_FORWARD(expl, exp, (long double x), (x))
#endif

#if !defined(LDSHIM_ONE_MEMBER) || defined(LDSHIM_MEMBER_floorl)
LDSHIM_FORWARD(floorl, floor, (long double x), (x))
#endif

#if !defined(LDSHIM_ONE_MEMBER) || defined(LDSHIM_MEMBER_fmodl)
LDSHIM_FORWARD(fmodl, fmod, (long double x, long double y), (x, y))
#endif

#if !defined(LDSHIM_ONE_MEMBER) || defined(LDSHIM_MEMBER_frexpl)
LDSHIM_FORWARD(frexpl, frexp, (long double x, int *exponent), (x, exponent))
#endif

#if !defined(LDSHIM_ONE_MEMBER) || defined(LDSHIM_MEMBER_sqrtl)
LDSHIM_FORWARD(sqrtl, sqrt, (long double x), (x))
#endif

#ifdef LDSHIM_MEMBER_hypotl
// The archive's hypotl member calls these two by name, defined elsewhere.
long double fabsl(long double x) noexcept;
long double sqrtl(long double x) noexcept;
#endif

#if !defined(LDSHIM_ONE_MEMBER) || defined(LDSHIM_MEMBER_hypotl)
LDSHIM_BINARY64_ARITHMETIC long double hypotl(long double x, long double y) noexcept {
  const long double ax = fabsl(x);
  const long double ay = fabsl(y);
  // An infinite argument gives +inf, even beside a NaN, as for the C
  // standard's hypot; the steps below would give NaN (inf / inf). The sum is
  // +inf too unless the other argument is a NaN; forming it raises invalid
  // for a signalling NaN on either side, as arithmetic on that NaN would.
  if (ax == kInfinity || ay == kInfinity) {
    const long double sum = ax + ay;
    return __builtin_isnan(sum) != 0 ? kInfinity : sum;
  }
  if (__builtin_isgreater(ax, kHalfMax) != 0 || __builtin_isgreater(ay, kHalfMax) != 0) {
    // The sum of the magnitudes may overflow, and the steps would give NaN
    // (inf * sqrt(0)). Run them on the halves instead and double the result:
    // halving is exact here, but for a partner so small that its quotient
    // underflows either way, so this gives the same bits as the plain steps
    // wherever those stay finite. Testing the arguments rather than the sum
    // keeps the overflow flag for results that really overflow; the test is
    // quiet (isgreater, which <math.h> would provide), so that a quiet NaN
    // raises nothing.
    return 2 * scaled_hypot(x / 2, y / 2, ax / 2 + ay / 2);
  }
  const long double s = ax + ay;
  if (s == 0) {  // both zeros; a NaN compares unequal without raising
    return s;
  }
  return scaled_hypot(x, y, s);
}
#endif

#if !defined(LDSHIM_ONE_MEMBER) || defined(LDSHIM_MEMBER_ldexpl)
LDSHIM_FORWARD(ldexpl, ldexp, (long double x, int exponent), (x, exponent))
#endif

#if !defined(LDSHIM_ONE_MEMBER) || defined(LDSHIM_MEMBER_logl)
LDSHIM_FORWARD(logl, log, (long double x), (x))
#endif

#if !defined(LDSHIM_ONE_MEMBER) || defined(LDSHIM_MEMBER_log10l)
LDSHIM_FORWARD(log10l, log10, (long double x), (x))
#endif

#if !defined(LDSHIM_ONE_MEMBER) || defined(LDSHIM_MEMBER_modfl)
long double modfl(long double x, long double *integral_part) noexcept {
  // The caller's object is a long double, so modf gets a double of our own;
  // the caller's object is written once, after the call.
  double integral;  // NOLINT(cppcoreguidelines-init-variables): modf writes it
  const double fraction = modf(x, &integral);
  *integral_part = integral;
  return fraction;
}
#endif

#if !defined(LDSHIM_ONE_MEMBER) || defined(LDSHIM_MEMBER_powl)
LDSHIM_FORWARD(powl, pow, (long double x, long double y), (x, y))
#endif

#if !defined(LDSHIM_ONE_MEMBER) || defined(LDSHIM_MEMBER_sinl)
LDSHIM_FORWARD(sinl, sin, (long double x), (x))
#endif

#if !defined(LDSHIM_ONE_MEMBER) || defined(LDSHIM_MEMBER_sinhl)
LDSHIM_FORWARD(sinhl, sinh, (long double x), (x))
#endif

#if !defined(LDSHIM_ONE_MEMBER) || defined(LDSHIM_MEMBER_tanl)
LDSHIM_FORWARD(tanl, tan, (long double x), (x))
#endif

#if !defined(LDSHIM_ONE_MEMBER) || defined(LDSHIM_MEMBER_tanhl)
LDSHIM_FORWARD(tanhl, tanh, (long double x), (x))
#endif

#ifdef LDSHIM_C99_FUNCTIONS
// The rest of C99's long-double functions (built with LDSHIM_C99_FUNCTIONS),
// in the order of cmake/c99_entry_points.def. They stand here, after the 23,
// rather than in a file of their own, because each is one more use of
// LDSHIM_FORWARD above: one macro, one archive-member scheme, and the same
// hand-written assembly on 32-bit PowerPC and PA-RISC.

#if !defined(LDSHIM_ONE_MEMBER) || defined(LDSHIM_MEMBER_acoshl)
LDSHIM_FORWARD(acoshl, acosh, (long double x), (x))
#endif

#if !defined(LDSHIM_ONE_MEMBER) || defined(LDSHIM_MEMBER_asinhl)
LDSHIM_FORWARD(asinhl, asinh, (long double x), (x))
#endif

#if !defined(LDSHIM_ONE_MEMBER) || defined(LDSHIM_MEMBER_atanhl)
LDSHIM_FORWARD(atanhl, atanh, (long double x), (x))
#endif

#if !defined(LDSHIM_ONE_MEMBER) || defined(LDSHIM_MEMBER_cbrtl)
LDSHIM_FORWARD(cbrtl, cbrt, (long double x), (x))
#endif

#if !defined(LDSHIM_ONE_MEMBER) || defined(LDSHIM_MEMBER_copysignl)
LDSHIM_FORWARD(copysignl, copysign, (long double x, long double y), (x, y))
#endif

#if !defined(LDSHIM_ONE_MEMBER) || defined(LDSHIM_MEMBER_erfl)
LDSHIM_FORWARD(erfl, erf, (long double x), (x))
#endif

#if !defined(LDSHIM_ONE_MEMBER) || defined(LDSHIM_MEMBER_erfcl)
LDSHIM_FORWARD(erfcl, erfc, (long double x), (x))
#endif

#if !defined(LDSHIM_ONE_MEMBER) || defined(LDSHIM_MEMBER_exp2l)
LDSHIM_FORWARD(exp2l, exp2, (long double x), (x))
#endif

#if !defined(LDSHIM_ONE_MEMBER) || defined(LDSHIM_MEMBER_expm1l)
LDSHIM_FORWARD(expm1l, expm1, (long double x), (x))
#endif

#if !defined(LDSHIM_ONE_MEMBER) || defined(LDSHIM_MEMBER_fdiml)
LDSHIM_FORWARD(fdiml, fdim, (long double x, long double y), (x, y))
#endif

#if !defined(LDSHIM_ONE_MEMBER) || defined(LDSHIM_MEMBER_fmal)
LDSHIM_FORWARD(fmal, fma, (long double x, long double y, long double z), (x, y, z))
#endif

#if !defined(LDSHIM_ONE_MEMBER) || defined(LDSHIM_MEMBER_fmaxl)
LDSHIM_FORWARD(fmaxl, fmax, (long double x, long double y), (x, y))
#endif

#if !defined(LDSHIM_ONE_MEMBER) || defined(LDSHIM_MEMBER_fminl)
LDSHIM_FORWARD(fminl, fmin, (long double x, long double y), (x, y))
#endif

#if !defined(LDSHIM_ONE_MEMBER) || defined(LDSHIM_MEMBER_ilogbl)
LDSHIM_FORWARD_RESULT(int, ilogbl, ilogb, (long double x), (x))
#endif

#if !defined(LDSHIM_ONE_MEMBER) || defined(LDSHIM_MEMBER_lgammal)
LDSHIM_FORWARD(lgammal, lgamma, (long double x), (x))
#endif

#if !defined(LDSHIM_ONE_MEMBER) || defined(LDSHIM_MEMBER_llrintl)
LDSHIM_FORWARD_RESULT(long long, llrintl, llrint, (long double x), (x))
#endif

#if !defined(LDSHIM_ONE_MEMBER) || defined(LDSHIM_MEMBER_llroundl)
LDSHIM_FORWARD_RESULT(long long, llroundl, llround, (long double x), (x))
#endif

#if !defined(LDSHIM_ONE_MEMBER) || defined(LDSHIM_MEMBER_log1pl)
LDSHIM_FORWARD(log1pl, log1p, (long double x), (x))
#endif

#if !defined(LDSHIM_ONE_MEMBER) || defined(LDSHIM_MEMBER_log2l)
LDSHIM_FORWARD(log2l, log2, (long double x), (x))
#endif

#if !defined(LDSHIM_ONE_MEMBER) || defined(LDSHIM_MEMBER_logbl)
LDSHIM_FORWARD(logbl, logb, (long double x), (x))
#endif

#if !defined(LDSHIM_ONE_MEMBER) || defined(LDSHIM_MEMBER_lrintl)
LDSHIM_FORWARD_RESULT(long, lrintl, lrint, (long double x), (x))
#endif

#if !defined(LDSHIM_ONE_MEMBER) || defined(LDSHIM_MEMBER_lroundl)
LDSHIM_FORWARD_RESULT(long, lroundl, lround, (long double x), (x))
#endif

#if !defined(LDSHIM_ONE_MEMBER) || defined(LDSHIM_MEMBER_nanl)
LDSHIM_FORWARD(nanl, nan, (const char *tag), (tag))
#endif

#if !defined(LDSHIM_ONE_MEMBER) || defined(LDSHIM_MEMBER_nearbyintl)
LDSHIM_FORWARD(nearbyintl, nearbyint, (long double x), (x))
#endif

#if !defined(LDSHIM_ONE_MEMBER) || defined(LDSHIM_MEMBER_nextafterl)
LDSHIM_FORWARD(nextafterl, nextafter, (long double x, long double y), (x, y))
#endif

#if !defined(LDSHIM_ONE_MEMBER) || defined(LDSHIM_MEMBER_nexttowardl)
// The build names the platform function: nextafter where long double is
// binary64 (the platform's nexttoward would read y in the C library's own
// long-double format), nexttoward elsewhere.
LDSHIM_FORWARD(nexttowardl, LDSHIM_NEXTTOWARDL_PLATFORM, (long double x, long double y), (x, y))
#endif

#if !defined(LDSHIM_ONE_MEMBER) || defined(LDSHIM_MEMBER_remainderl)
LDSHIM_FORWARD(remainderl, remainder, (long double x, long double y), (x, y))
#endif

#if !defined(LDSHIM_ONE_MEMBER) || defined(LDSHIM_MEMBER_remquol)
LDSHIM_FORWARD(remquol, remquo, (long double x, long double y, int *quotient), (x, y, quotient))
#endif

#if !defined(LDSHIM_ONE_MEMBER) || defined(LDSHIM_MEMBER_rintl)
LDSHIM_FORWARD(rintl, rint, (long double x), (x))
#endif

#if !defined(LDSHIM_ONE_MEMBER) || defined(LDSHIM_MEMBER_roundl)
LDSHIM_FORWARD(roundl, round, (long double x), (x))
#endif

#if !defined(LDSHIM_ONE_MEMBER) || defined(LDSHIM_MEMBER_scalblnl)
LDSHIM_FORWARD(scalblnl, scalbln, (long double x, long exponent), (x, exponent))
#endif

#if !defined(LDSHIM_ONE_MEMBER) || defined(LDSHIM_MEMBER_scalbnl)
LDSHIM_FORWARD(scalbnl, scalbn, (long double x, int exponent), (x, exponent))
#endif

#if !defined(LDSHIM_ONE_MEMBER) || defined(LDSHIM_MEMBER_tgammal)
LDSHIM_FORWARD(tgammal, tgamma, (long double x), (x))
#endif

#if !defined(LDSHIM_ONE_MEMBER) || defined(LDSHIM_MEMBER_truncl)
LDSHIM_FORWARD(truncl, trunc, (long double x), (x))
#endif
#endif  // LDSHIM_C99_FUNCTIONS

}  // extern "C"

#if !defined(LDSHIM_ONE_MEMBER) || defined(LDSHIM_MEMBER_hypotl)
namespace {

LDSHIM_BINARY64_ARITHMETIC long double scaled_hypot(long double x, long double y, long double s) noexcept {
  const long double y_over_s = y / s;
  const long double x_over_s = x / s;
  return s * sqrtl(x_over_s * x_over_s + y_over_s * y_over_s);
}

}  // namespace
#endif
