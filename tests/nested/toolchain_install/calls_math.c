/* SPDX-License-Identifier: MIT */
/* A program that knows nothing of ldshim, as any package's: the long-double
   functions from <math.h>, linked with -lm alone. Each result is compared,
   bit for bit, with the C library's double function; prints one line and
   exits 0 when every one matches. */
#include <math.h>
#include <stdio.h>
#include <string.h>

static int checks, mismatches;

static void check(long double got, double expected)
{
	double result = (double)got;
	checks++;
	if (sizeof(long double) != sizeof(double) || memcmp(&result, &expected, sizeof result) != 0)
		mismatches++;
}

int main(void)
{
	static const double in[] = { 0.5, 1.0, 2.5, -3.25, 10.0, 1e-300, 700.0 };
	unsigned i;
	for (i = 0; i < sizeof in / sizeof in[0]; i++) {
		volatile long double x = in[i];
		double d = in[i];
		check(sinl(x), sin(d));
		check(powl(x, 2.5L), pow(d, 2.5));
		check(fmodl(x, 3.0L), fmod(d, 3.0));
		check(log10l(fabsl(x)), log10(fabs(d)));
		/* C99's others, from a toolchain given them (--c99). */
		check(cbrtl(x), cbrt(d));
		check(expm1l(x), expm1(d));
		check(roundl(x), round(d));
		check(nextafterl(x, 0.0L), nextafter(d, 0.0));
		check((long double)lroundl(x), (double)lround(d));
	}
	printf("<math.h> and -lm alone: %d checks, mismatches=%d\n", checks, mismatches);
	return mismatches != 0;
}
