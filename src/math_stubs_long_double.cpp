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

#include <cfloat>
#include <limits>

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

}  // extern "C"

namespace {

constexpr long double kInfinity = std::numeric_limits<long double>::infinity();
constexpr long double kHalfMax = LDBL_MAX / 2;

}  // namespace

extern "C" {

long double fabsl(long double x) noexcept {
  // GCC's builtin is the sign-bit operation itself (fabs on PowerPC and x87,
  // a mask on SSE): no rounding, no exception, and a signalling NaN keeps its
  // payload. It is expanded inline even under -fno-builtin.
  return __builtin_fabsl(x);
}

long double acosl(long double x) noexcept { return acos(x); }

long double asinl(long double x) noexcept { return asin(x); }

long double atanl(long double x) noexcept { return atan(x); }

long double atan2l(long double y, long double x) noexcept { return atan2(y, x); }

long double ceill(long double x) noexcept { return ceil(x); }

long double cosl(long double x) noexcept { return cos(x); }

long double coshl(long double x) noexcept { return cosh(x); }

long double expl(long double x) noexcept { return exp(x); }

long double floorl(long double x) noexcept { return floor(x); }

long double fmodl(long double x, long double y) noexcept { return fmod(x, y); }

long double frexpl(long double x, int *exponent) noexcept { return frexp(x, exponent); }

long double sqrtl(long double x) noexcept { return sqrt(x); }

}  // extern "C"

namespace {

// The scaled hypotenuse of x and y, given s = |x| + |y| (finite, nonzero).
// Both quotients lie in [-1, 1], so the squares neither overflow nor, for
// arguments of like size, underflow.
long double scaled_hypot(long double x, long double y, long double s) noexcept {
  const long double y_over_s = y / s;
  const long double x_over_s = x / s;
  return s * sqrtl(x_over_s * x_over_s + y_over_s * y_over_s);
}

}  // namespace

extern "C" {

long double hypotl(long double x, long double y) noexcept {
  const long double ax = fabsl(x);
  const long double ay = fabsl(y);
  // An infinite argument gives +inf, even beside a NaN, as for the C
  // standard's hypot; the steps below would give NaN (inf / inf).
  if (ax == kInfinity || ay == kInfinity) {
    return kInfinity;
  }
  if (__builtin_isgreater(ax, kHalfMax) != 0 || __builtin_isgreater(ay, kHalfMax) != 0) {
    // The sum of the magnitudes may overflow, and the steps would give NaN
    // (inf * sqrt(0)). Run them on the halves instead and double the result:
    // halving is exact here, but for a partner so small that its quotient
    // underflows either way, so this gives the same bits as the plain steps
    // wherever those stay finite, and overflows only where the hypotenuse
    // itself is out of range. Testing the arguments rather than the sum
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

long double ldexpl(long double x, int exponent) noexcept { return ldexp(x, exponent); }

long double logl(long double x) noexcept { return log(x); }

long double log10l(long double x) noexcept { return log10(x); }

long double modfl(long double x, long double *integral_part) noexcept {
  // The caller's object is a long double, so modf gets a double of our own;
  // the caller's object is written once, after the call.
  double integral;  // NOLINT(cppcoreguidelines-init-variables): modf writes it
  const double fraction = modf(x, &integral);
  *integral_part = integral;
  return fraction;
}

long double powl(long double x, long double y) noexcept { return pow(x, y); }

long double sinl(long double x) noexcept { return sin(x); }

long double sinhl(long double x) noexcept { return sinh(x); }

long double tanl(long double x) noexcept { return tan(x); }

long double tanhl(long double x) noexcept { return tanh(x); }

}  // extern "C"
