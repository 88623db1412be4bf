// SPDX-License-Identifier: MIT
// A C++11 program that knows nothing of ldshim: <cmath>'s long-double
// overloads, C89's and C99's, linked with -lm alone. Each result is
// compared, bit for bit, with the C library's double function; prints one
// line and exits 0 when every one matches. (<stdio.h>, not <cstdio>: see the
// kit's README.)
#include <cmath>
#include <stdio.h>
#include <string.h>

namespace {
int checks, mismatches;

void check(long double got, double expected)
{
	double result = static_cast<double>(got);
	checks++;
	if (sizeof(long double) != sizeof(double) || memcmp(&result, &expected, sizeof result) != 0)
		mismatches++;
}
}  // namespace

int main()
{
	static const double in[] = { 0.5, 1.0, 2.5, -3.25, 10.0, 1e-300, 700.0 };
	for (double d : in) {
		volatile long double v = d;
		long double x = v;
		check(std::sin(x), std::sin(d));
		check(std::pow(x, 2.5L), std::pow(d, 2.5));
		check(std::atan2(x, 3.0L), std::atan2(d, 3.0));
		check(std::cbrt(x), std::cbrt(d));
		check(std::log1p(std::fabs(x)), std::log1p(std::fabs(d)));
		check(std::trunc(x), std::trunc(d));
		check(std::fma(x, x, x), std::fma(d, d, d));
		check(static_cast<long double>(std::lround(x)), static_cast<double>(std::lround(d)));
	}
	printf("<cmath> and -lm alone: %d checks, mismatches=%d\n", checks, mismatches);
	return mismatches != 0;
}
