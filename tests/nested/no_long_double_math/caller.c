/* SPDX-License-Identifier: MIT */
/* A caller on a platform whose <math.h> declares none of the long-double
   functions: it includes <math.h> (as C++, caller.cpp, <cmath> alone) and
   calls them, as portable code does, and is compiled with
   -Werror=implicit-function-declaration -fno-builtin, so it builds only if
   the library's include flags declare every one. Exits 0 if every entry point resolves to libldshim and the calls
   give the platform's results. Built where long double is binary64.
   With LDSHIM_DIRECT_CALLS, an entry point may be its platform function
   instead. Either way it prints each call of a table of special inputs with
   its result's bits, errno and the flags raised: a build with the macro must
   print what the plain build prints. */
#ifndef _GNU_SOURCE
#define _GNU_SOURCE
#endif
#include <dlfcn.h>
#include <errno.h>
#include <fenv.h>
#ifdef __cplusplus
#include <cmath>
#else
#include <math.h>
#endif
#include <stdio.h>
#include <string.h>

static int failures = 0;

static void expect(int ok, const char *what) {
  printf("%s: %s\n", ok ? "ok" : "FAILED", what);
  if (!ok) ++failures;
}

static int same_bits(long double a, double b) {
  double narrowed = (double)a;
  return sizeof a == sizeof b && memcmp(&narrowed, &b, sizeof b) == 0;
}

/* Read at run time, so that no call can be evaluated by the compiler. */
static volatile long double x_in = 0.375L, half_in = 3.5L, two_in = 2, eight_in = 8, minus_in = -3.75L;
static volatile long double zero_in = 0, huge_in = 0x1p1000L, tiny_in = 0x1p-1000L, nan_in = __builtin_nanl("");

/* Where the entry point lies: the library, or with LDSHIM_DIRECT_CALLS (which
   binds the names the header declares to the platform functions) libm too. */
static int in_library(const char *file) {
  if (strstr(file, "libldshim") != NULL) return 1;
#ifdef LDSHIM_DIRECT_CALLS
  return strstr(file, "libm.") != NULL || strstr(file, "libm-") != NULL;
#else
  return 0;
#endif
}

static void print_call(const char *call, long double result, int error, int flags) {
  double narrowed = (double)result;
  unsigned char bits[sizeof narrowed];
  unsigned i;
  memcpy(bits, &narrowed, sizeof bits);
  printf("%s: ", call);
  for (i = 0; i < sizeof bits; ++i) printf("%02x", bits[i]);
  printf(" errno %d flags %s%s%s%s%s\n", error, flags & FE_INVALID ? "invalid " : "",
         flags & FE_DIVBYZERO ? "divbyzero " : "", flags & FE_OVERFLOW ? "overflow " : "",
         flags & FE_UNDERFLOW ? "underflow " : "", flags & FE_INEXACT ? "inexact" : "");
}

/* One call, as written (a direct call of the name), with errno and the flags cleared before. */
#define PRINT_CALL(call)                                                      \
  do {                                                                        \
    long double result;                                                       \
    feclearexcept(FE_ALL_EXCEPT);                                             \
    errno = 0;                                                                \
    result = (call);                                                          \
    print_call(#call, result, errno, fetestexcept(FE_ALL_EXCEPT));            \
  } while (0)

int main(void) {
  const struct {
    const char *name;
    void (*address)(void);
  } entry_points[] = {
#define LDSHIM_COMPUTED(result, name, parameters) {#name, (void (*)(void))name},
#define LDSHIM_FORWARDED(result, name, platform, parameters) {#name, (void (*)(void))name},
#include "entry_points.def"
#if defined(LDSHIM_C99_FUNCTIONS)
#include "c99_entry_points.def"
#endif
  };
  unsigned i;
  for (i = 0; i < sizeof entry_points / sizeof entry_points[0]; ++i) {
    Dl_info info;
    const int found = dladdr((void *)entry_points[i].address, &info) != 0 && info.dli_fname != NULL &&
                      in_library(info.dli_fname);
    expect(found, entry_points[i].name);
  }

  {
    const long double x = x_in, half = half_in, two = two_in, eight = eight_in, minus = minus_in;
    int exponent = 0;
    long double integral = 0;
    /* Returned as int by an implicit declaration, these were wrong. */
    expect(floorl(half) == 3, "floorl(3.5) == 3");
    expect(powl(half, two) == 12.25L, "powl(3.5, 2) == 12.25");
    expect(same_bits(sinl(x), sin((double)x)), "sinl(x) is sin(x)");
    expect(same_bits(atan2l(x, minus), atan2((double)x, (double)minus)), "atan2l(x, y) is atan2(x, y)");
    expect(same_bits(expl(x), exp((double)x)), "expl(x) is exp(x)");
    expect(frexpl(eight, &exponent) == 0.5L && exponent == 4, "frexpl(8) == 0.5 with exponent 4");
    expect(ldexpl(x, 4) == 6, "ldexpl(0.375, 4) == 6");
    expect(modfl(minus, &integral) == -0.75L && integral == -3, "modfl(-3.75) == -0.75 with -3");
    expect(fabsl(minus) == 3.75L, "fabsl(-3.75) == 3.75");
    expect(hypotl(3 * two / 2, 4) == 0x1.3ffffffffffffp+2L, "hypotl(3, 4) is the double below 5");
#if defined(LDSHIM_C99_FUNCTIONS)
    /* The integer results and remquol's pointer, declared with their types. */
    expect(llrintl(eight * 0x1p50L) == 0x1LL << 53, "llrintl(2^53) == 2^53");
    expect(ilogbl(eight) == 3, "ilogbl(8) == 3");
    expect(lroundl(half) == 4, "lroundl(3.5) == 4");
    expect(remquol(eight, minus, &exponent) == 0.5L && (exponent & 7) == (-2 & 7), "remquol(8, -3.75) == 0.5 with -2");
    expect(log2l(eight) == 3, "log2l(8) == 3");
#endif
  }

  {
    const long double x = x_in, two = two_in, minus = minus_in, zero = zero_in, huge = huge_in, tiny = tiny_in,
                      nan = nan_in;
    long double integral = 0;
    int exponent = 0;
    PRINT_CALL(logl(zero));
    PRINT_CALL(log10l(minus));
    PRINT_CALL(sqrtl(minus));
    PRINT_CALL(acosl(two));
    PRINT_CALL(asinl(nan));
    PRINT_CALL(expl(huge));
    PRINT_CALL(expl(-huge));
    PRINT_CALL(powl(zero, minus));
    PRINT_CALL(powl(minus, x));
    PRINT_CALL(powl(tiny, two));
    PRINT_CALL(coshl(huge));
    PRINT_CALL(sinhl(tiny));
    PRINT_CALL(tanl(x));
    PRINT_CALL(atan2l(zero, minus));
    PRINT_CALL(fmodl(x, zero));
    PRINT_CALL(ldexpl(huge, 100));
    PRINT_CALL(ldexpl(tiny, -100));
    PRINT_CALL(frexpl(nan, &exponent));
    PRINT_CALL(modfl(huge, &integral));
    PRINT_CALL(ceill(minus));
    PRINT_CALL(floorl(nan));
    PRINT_CALL(sinl(1 / zero));
    PRINT_CALL(fabsl(-nan));
    PRINT_CALL(hypotl(huge, huge));
#if defined(LDSHIM_C99_FUNCTIONS)
    PRINT_CALL(nexttowardl(x, two));
    PRINT_CALL(nexttowardl(-huge, zero));
    PRINT_CALL(lroundl(huge));
    PRINT_CALL(tgammal(zero));
    PRINT_CALL(remquol(x, zero, &exponent));
#endif
#ifdef __cplusplus
    PRINT_CALL(std::sin(1 / zero));
    PRINT_CALL(std::pow(zero, minus));
#endif
  }

#ifdef __cplusplus
  {
    /* The C++ library's own long-double overloads, which call the same names. */
    const long double x = x_in, two = two_in;
    expect(same_bits(std::sin(x), sin((double)x)), "std::sin(x) is sin(x)");
    expect(std::pow(two, 3.0L) == 8, "std::pow(2.0L, 3.0L) == 8");
  }
#endif
  return failures == 0 ? 0 : 1;
}
