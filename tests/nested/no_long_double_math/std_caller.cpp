// SPDX-License-Identifier: MIT
// A C++11 caller on a platform whose <math.h> declares none of the
// long-double functions, over a C++ library whose <cmath> names C99's
// (`using ::acoshl;`): it calls the functions through std::, in their double
// and long-double overloads, and each long-double result must be the double
// one, bit for bit (std::hypot's is the library's own, checked at 3 and 4).
// It includes <cmath> alone, <math.h> first (STD_CALLER_MATH_H_FIRST) or
// <cmath> first (STD_CALLER_CMATH_FIRST).
// With LDSHIM_C99_FUNCTIONS it calls C99's functions too; without, only
// C89's, which is all such a program can call. Built where long double is
// binary64; prints a line a call and exits 0 if every one matched.
//
// It uses no C++ run time (no exceptions, RTTI, new or iostreams): on the
// real platform there may be no C++ library to link.
#if defined(STD_CALLER_MATH_H_FIRST)
#include <math.h>
#include <cmath>
#elif defined(STD_CALLER_CMATH_FIRST)
#include <cmath>
#include <math.h>
#else
#include <cmath>
#endif
#include <stdio.h>
#include <string.h>

namespace {

int failures = 0;

void expect(bool ok, const char *what) {
  printf("%s: %s\n", ok ? "ok" : "FAILED", what);
  if (!ok) ++failures;
}

bool same_bits(long double a, double b) {
  const double narrowed = static_cast<double>(a);
  return sizeof a == sizeof b && memcmp(&narrowed, &b, sizeof b) == 0;
}

// Read at run time, so that no call can be evaluated by the compiler.
volatile long double x_in = 0.375L, half_in = 3.5L, eight_in = 8, minus_in = -3.75L, one_and_half_in = 1.5L;

}  // namespace

// Each overload with the same arguments: the long-double ones (x, half, ...)
// and their double values (dx, dhalf, ...).
#define SAME(call_l, call_d) expect(same_bits(call_l, call_d), #call_l " is " #call_d)
#define SAME_INTEGER(call_l, call_d) expect((call_l) == (call_d), #call_l " == " #call_d)

int main() {
  const long double x = x_in, half = half_in, eight = eight_in, minus = minus_in;
  const double dx = x, dhalf = half, deight = eight, dminus = minus;
  int exponent_l = 0, exponent_d = 0;
  long double integral_l = 0;
  double integral_d = 0;

  SAME(std::acos(x), std::acos(dx));
  SAME(std::asin(x), std::asin(dx));
  SAME(std::atan(x), std::atan(dx));
  SAME(std::atan2(x, minus), std::atan2(dx, dminus));
  SAME(std::ceil(minus), std::ceil(dminus));
  SAME(std::cos(x), std::cos(dx));
  SAME(std::cosh(x), std::cosh(dx));
  SAME(std::exp(x), std::exp(dx));
  SAME(std::fabs(minus), std::fabs(dminus));
  SAME(std::floor(half), std::floor(dhalf));
  SAME(std::fmod(half, x), std::fmod(dhalf, dx));
  SAME(std::frexp(eight, &exponent_l), std::frexp(deight, &exponent_d));
  expect(exponent_l == exponent_d, "std::frexp's exponents agree");
  SAME(std::ldexp(x, 4), std::ldexp(dx, 4));
  SAME(std::log(half), std::log(dhalf));
  SAME(std::log10(half), std::log10(dhalf));
  SAME(std::modf(minus, &integral_l), std::modf(dminus, &integral_d));
  expect(same_bits(integral_l, integral_d), "std::modf's integral parts agree");
  SAME(std::pow(half, x), std::pow(dhalf, dx));
  SAME(std::sin(x), std::sin(dx));
  SAME(std::sinh(x), std::sinh(dx));
  SAME(std::sqrt(half), std::sqrt(dhalf));
  SAME(std::tan(x), std::tan(dx));
  SAME(std::tanh(x), std::tanh(dx));
#ifdef LDSHIM_C99_FUNCTIONS
  const long double three = 3 * eight / 8, four = eight / 2, one_and_half = one_and_half_in;
  const double done_and_half = one_and_half;
  expect(same_bits(std::hypot(three, four), std::nextafter(5.0, 0.0)), "std::hypot(3.0L, 4.0L) is the double below 5");
  SAME(std::acosh(one_and_half), std::acosh(done_and_half));
  SAME(std::asinh(x), std::asinh(dx));
  SAME(std::atanh(x), std::atanh(dx));
  SAME(std::cbrt(minus), std::cbrt(dminus));
  SAME(std::copysign(x, minus), std::copysign(dx, dminus));
  SAME(std::erf(x), std::erf(dx));
  SAME(std::erfc(x), std::erfc(dx));
  SAME(std::exp2(half), std::exp2(dhalf));
  SAME(std::expm1(x), std::expm1(dx));
  SAME(std::fdim(half, x), std::fdim(dhalf, dx));
  SAME(std::fma(x, half, minus), std::fma(dx, dhalf, dminus));
  SAME(std::fmax(x, minus), std::fmax(dx, dminus));
  SAME(std::fmin(x, minus), std::fmin(dx, dminus));
  SAME_INTEGER(std::ilogb(half), std::ilogb(dhalf));
  SAME(std::lgamma(half), std::lgamma(dhalf));
  SAME_INTEGER(std::llrint(half), std::llrint(dhalf));
  SAME_INTEGER(std::llround(half), std::llround(dhalf));
  SAME(std::log1p(x), std::log1p(dx));
  SAME(std::log2(half), std::log2(dhalf));
  SAME(std::logb(half), std::logb(dhalf));
  SAME_INTEGER(std::lrint(half), std::lrint(dhalf));
  SAME_INTEGER(std::lround(half), std::lround(dhalf));
  SAME(std::nanl(""), std::nan(""));
  SAME(std::nearbyint(half), std::nearbyint(dhalf));
  SAME(std::nextafter(x, half), std::nextafter(dx, dhalf));
  // nexttoward's double overload reads its direction in the C library's own
  // long double: the long-double one is compared with nextafter.
  SAME(std::nexttoward(x, half), std::nextafter(dx, dhalf));
  SAME(std::remainder(eight, minus), std::remainder(deight, dminus));
  int quotient_l = 0, quotient_d = 0;
  SAME(std::remquo(eight, minus, &quotient_l), std::remquo(deight, dminus, &quotient_d));
  expect((quotient_l & 7) == (quotient_d & 7), "std::remquo's quotients agree");
  SAME(std::rint(half), std::rint(dhalf));
  SAME(std::round(half), std::round(dhalf));
  SAME(std::scalbln(x, 4L), std::scalbln(dx, 4L));
  SAME(std::scalbn(x, 4), std::scalbn(dx, 4));
  SAME(std::tgamma(half), std::tgamma(dhalf));
  SAME(std::trunc(minus), std::trunc(dminus));
#endif
  return failures == 0 ? 0 : 1;
}
