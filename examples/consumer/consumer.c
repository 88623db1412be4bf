/* SPDX-License-Identifier: MIT */
/* A program that uses ldshim: calls several of its functions and checks the
 * results. Exits 0 if all are right.
 *
 * It declares the prototypes it uses instead of including <math.h>: with
 * Debian's PowerPC toolchain and -mlong-double-64, glibc's header renames the
 * long-double names onto the double ones, so a call of sinl would become a
 * call of sin and never reach the library. On a platform whose math library
 * simply lacks these functions, including <math.h> is the normal way. */
#include <stdio.h>

long double fabsl(long double);
long double frexpl(long double, int *);
long double hypotl(long double, long double);
long double modfl(long double, long double *);
long double powl(long double, long double);
long double sqrtl(long double);

static int failures = 0;

/* An argument read at run time: given constants, the compiler could compute
 * a call such as powl(2, 3) itself and never call the library. */
static long double at_run_time(long double x) {
  volatile long double stored = x;
  return stored;
}

static void check(int ok, const char *what) {
  printf("%s: %s\n", ok ? "ok" : "FAILED", what);
  if (!ok) ++failures;
}

int main(void) {
  int exponent = 0;
  long double integral = 0;

  check(powl(at_run_time(2), at_run_time(3)) == 8, "powl(2, 3) == 8");
  check(frexpl(at_run_time(8), &exponent) == 0.5L && exponent == 4, "frexpl(8) == 0.5 with exponent 4");
  check(modfl(at_run_time(-3.75L), &integral) == -0.75L && integral == -3, "modfl(-3.75) == -0.75 with integral part -3");
  check(fabsl(at_run_time(-2.5L)) == 2.5L, "fabsl(-2.5) == 2.5");
  check(sqrtl(at_run_time(2.25L)) == 1.5L, "sqrtl(2.25) == 1.5");
  /* ldshim's hypotl follows its scaled steps, which miss 5 by a little here;
   * a long-double hypotl from elsewhere would give 5 exactly. */
  {
    const long double h = hypotl(at_run_time(3), at_run_time(4));
    check(h != 5 && h > 4.9999999L && h < 5.0000001L, "hypotl(3, 4) is ldshim's, near but not exactly 5");
  }
  return failures == 0 ? 0 : 1;
}
