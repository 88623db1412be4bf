/* A caller on a platform whose <math.h> declares none of the long-double
   functions: it includes <math.h> (as C++, caller.cpp, <cmath> alone) and
   calls them, as portable code does, and is compiled with
   -Werror=implicit-function-declaration -fno-builtin, so it builds only if
   the library's include flags declare every one. Exits 0 if every entry point resolves to libldshim and the calls
   give the platform's results. Built where long double is binary64. */
#ifndef _GNU_SOURCE
#define _GNU_SOURCE
#endif
#include <dlfcn.h>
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

int main(void) {
  const struct {
    const char *name;
    void (*address)(void);
  } entry_points[] = {
#define LDSHIM_COMPUTED(result, name, parameters) {#name, (void (*)(void))name},
#define LDSHIM_FORWARDED(result, name, platform, parameters) {#name, (void (*)(void))name},
#include "entry_points.def"
/* C99's other names only for C: for C++ the fixture leaves them to the
   platform's own header, which this machine's <cmath> needs, and which on
   PowerPC maps them onto the double functions. */
#if defined(LDSHIM_C99_FUNCTIONS) && !defined(__cplusplus)
#include "c99_entry_points.def"
#endif
  };
  unsigned i;
  for (i = 0; i < sizeof entry_points / sizeof entry_points[0]; ++i) {
    Dl_info info;
    const int found = dladdr((void *)entry_points[i].address, &info) != 0 && info.dli_fname != NULL &&
                      strstr(info.dli_fname, "libldshim") != NULL;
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
#if defined(LDSHIM_C99_FUNCTIONS) && !defined(__cplusplus)
    /* The integer results and remquol's pointer, declared with their types. */
    expect(llrintl(eight * 0x1p50L) == 0x1LL << 53, "llrintl(2^53) == 2^53");
    expect(ilogbl(eight) == 3, "ilogbl(8) == 3");
    expect(lroundl(half) == 4, "lroundl(3.5) == 4");
    expect(remquol(eight, minus, &exponent) == 0.5L && (exponent & 7) == (-2 & 7), "remquol(8, -3.75) == 0.5 with -2");
    expect(log2l(eight) == 3, "log2l(8) == 3");
#endif
#ifdef __cplusplus
    /* The C++ library's own long-double overloads, which call the same names. */
    expect(same_bits(std::sin(x), sin((double)x)), "std::sin(x) is sin(x)");
    expect(std::pow(two, 3.0L) == 8, "std::pow(2.0L, 3.0L) == 8");
#endif
  }
  return failures == 0 ? 0 : 1;
}
