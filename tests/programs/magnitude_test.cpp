// SPDX-License-Identifier: MIT
// fabsl and hypotl, the two entry points the library computes itself.
#include <gtest/gtest.h>
#include <math.h>

#include <algorithm>
#include <cfenv>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdint>
#include <limits>
#include <vector>

#include "entry_points.h"
#include "differential.h"
#include "long_double_assertions.h"

namespace {

using test::hypotl_outcome;
using test::Outcome;

constexpr long double kInf = std::numeric_limits<long double>::infinity();
constexpr long double kQuietNaN = std::numeric_limits<long double>::quiet_NaN();

// The sign bit's position in the value bytes, independently of the library.
constexpr std::size_t kSignByte =
    std::endian::native == std::endian::big ? 0 : test::kValueBytes - 1;

long double without_sign_bit(long double x) {
  test::Bytes b = test::bytes_of(x);
  b[kSignByte] &= 0x7f;
  long double y;
  std::memcpy(&y, b.data(), sizeof y);
  return y;
}

Outcome fabsl_outcome(long double x, const test::State &start = test::kStartStates[0]) {
  return test::observe(
      [&](long double &) {
        volatile long double arg = x;
        return lib::fabsl(arg);
      },
      start);
}

// fabs of the platform, for what a return through st(0) makes of a
// signalling NaN (see kReturnQuietsSignallingNaNs).
Outcome platform_fabs_outcome(long double x, const test::State &start = test::kStartStates[0]) {
  return test::observe(
      [&](long double &) {
        volatile double arg = static_cast<double>(x);
        return static_cast<long double>(fabs(arg));
      },
      start);
}

long double quiet_nan(bool negative, std::uint64_t payload) {
  return test::from_double_bits(test::nan_bits(true, negative, payload));
}

long double signalling_nan(bool negative, std::uint64_t payload) {
  return test::from_double_bits(test::nan_bits(false, negative, payload));
}

// Tests of the flags that arithmetic raises, where it raises none, say so in
// their output (once) and check the results only.
bool flags_checkable() {
  static const bool checkable = test::arithmetic_flags_checkable("the flags that hypotl's arithmetic raises are not checked");
  return checkable;
}

// ---------------------------------------------------------------------------
// fabsl

TEST(Fabsl, ClearsTheSignBitAndNothingElseAndLeavesErrnoAndTheFlags) {
  std::vector<long double> inputs = test::special_values();
  test::RandomValues random(0xfab5);
  for (int i = 0; i < 2000; ++i) inputs.push_back(random.any_bits());
  for (std::size_t k = 0; k < inputs.size(); ++k) {
    const long double x = inputs[k];
    const Outcome o = fabsl_outcome(x, test::start_state(k));
    if (test::kReturnQuietsSignallingNaNs && test::is_signalling_nan(x)) {
      // Quiet, with invalid raised, as the platform's fabs returns it; the
      // sign bit still cleared.
      const Outcome platform = platform_fabs_outcome(x, test::start_state(k));
      EXPECT_TRUE(o == platform) << test::hex(x) << ": " << test::describe(o) << " vs " << test::describe(platform);
      EXPECT_FALSE(std::signbit(o.result)) << test::hex(x);
      continue;
    }
    EXPECT_TRUE(test::same_bits(o.result, without_sign_bit(x))) << test::hex(x) << " gave " << test::hex(o.result);
    EXPECT_EQ(o.flags, o.start.flags) << test::hex(x);
    EXPECT_EQ(o.errno_value, o.start.errno_value) << test::hex(x);
  }
}

TEST(Fabsl, Examples) {
  EXPECT_TRUE(test::same_bits(lib::fabsl(-0.0L), 0.0L));
  EXPECT_TRUE(test::same_bits(lib::fabsl(-kInf), kInf));
  const long double negative_signalling = signalling_nan(true, 0xc0ffee);
  if (test::kReturnQuietsSignallingNaNs) {
    EXPECT_TRUE(test::same_bits(fabsl_outcome(negative_signalling).result, quiet_nan(false, 0xc0ffee)));
    EXPECT_EQ(fabsl_outcome(negative_signalling).flags, FE_INVALID);
  } else {
    EXPECT_TRUE(test::same_bits(fabsl_outcome(negative_signalling).result, signalling_nan(false, 0xc0ffee)));
    EXPECT_EQ(fabsl_outcome(negative_signalling).flags, 0);
  }
}

// ---------------------------------------------------------------------------
// hypotl: the edge cases of the scaled steps

TEST(Hypotl, TwoZerosGivePlusZeroWithoutRaising) {
  const long double zeros[][2] = {{0.0L, 0.0L}, {-0.0L, -0.0L}, {-0.0L, 0.0L}, {0.0L, -0.0L}};
  for (const auto &z : zeros) {
    const Outcome o = hypotl_outcome(z[0], z[1]);
    EXPECT_TRUE(test::same_bits(o.result, 0.0L)) << test::hex(z[0]) << ", " << test::hex(z[1]);
    EXPECT_EQ(o.flags, 0);
  }
}

TEST(Hypotl, ZeroBesideXGivesTheMagnitudeOfXExactly) {
  const long double values[] = {1.0L,    -1.0L,    3.0L,     -0.1L,    1e300L, -DBL_MAX, DBL_MIN,
                                -DBL_TRUE_MIN, 1e-320L, LDBL_MAX, -LDBL_MAX, LDBL_TRUE_MIN};
  for (long double x : values) {
    for (long double zero : {0.0L, -0.0L}) {
      EXPECT_TRUE(test::same_bits(lib::hypotl(x, zero), without_sign_bit(x))) << test::hex(x);
      EXPECT_TRUE(test::same_bits(lib::hypotl(zero, x), without_sign_bit(x))) << test::hex(x);
    }
  }
}

TEST(Hypotl, ANaNGivesANaN) {
  const long double others[] = {0.0L, -0.0L, 1.0L, -5.5L, DBL_MAX, DBL_TRUE_MIN};
  for (long double nan : {kQuietNaN, -kQuietNaN, quiet_nan(false, 0xdeadbeef)}) {
    for (long double other : others) {
      for (const Outcome &o : {hypotl_outcome(nan, other), hypotl_outcome(other, nan)}) {
        EXPECT_TRUE(std::isnan(o.result)) << test::hex(nan) << " beside " << test::hex(other);
        EXPECT_EQ(o.flags, 0) << "a quiet NaN raises nothing: " << test::hex(nan) << " beside " << test::hex(other);
      }
    }
  }
}

TEST(Hypotl, FollowsTheScaledStepsInBinary64) {
  if (!test::kLongDoubleIsBinary64) GTEST_SKIP() << "these values are for binary64 long double";
  EXPECT_SAME_BITS(lib::hypotl(3, 4), nextafter(5.0, 0.0));
  EXPECT_SAME_BITS(lib::hypotl(-6, 8), nextafter(10.0, 0.0));
  EXPECT_NEAR(static_cast<double>(lib::hypotl(1e200L, 1e200L)) / 1e200, 1.414213562373095, 1e-15);
  const Outcome tiny = hypotl_outcome(1e-320L, 1e-320L);
  EXPECT_NEAR(static_cast<double>(tiny.result), 1.414e-320, 0.001e-320);
}

// ---------------------------------------------------------------------------
// hypotl: the accuracy it promises

// The bound on hypotl's error derived in docs/hypotl-accuracy.md, in ulps of
// the exact hypotenuse (binary64, the default rounding mode).
constexpr double kBoundUlps = 3.34;

// hypotl(3*2^k, 4*2^k) lies within the bound of 5*2^k for every k at which
// the arguments are finite: from the smallest subnormals, through the normal
// range, to arguments above half the largest finite value, where the steps
// run on the halves. In the x87 format the steps carry double's precision
// (sqrtl forwards to sqrt), so there the ulp is that of a 53-bit significand,
// over the format's own range.
TEST(Hypotl, ThreeFourFiveIsWithinTheBoundAtEveryScale) {
  const long double legs[][2] = {{3, 4}, {4, 3}, {-3, 4}, {3, -4}, {-4, -3}};
  const long double ulp_per_unit = 4.0L / static_cast<long double>(std::uint64_t{1} << (DBL_MANT_DIG - 1));
  int k = LDBL_MIN_EXP - LDBL_MANT_DIG;
  for (long double unit = LDBL_TRUE_MIN; 4 * unit <= LDBL_MAX; unit *= 2, ++k) {  // unit = 2^k
    const long double exact = 5 * unit;
    // An ulp of 5*2^k, in [2^(k+2), 2^(k+3)), but no finer than the format's
    // subnormals.
    const long double ulp = std::max(unit * ulp_per_unit, LDBL_TRUE_MIN);
    for (const auto &leg : legs) {
      const long double x = leg[0] * unit, y = leg[1] * unit;
      const long double result = lib::hypotl(x, y);
      const long double difference = result > exact ? result - exact : exact - result;  // exact: within a factor 2
      ASSERT_LE(static_cast<double>(difference / ulp), kBoundUlps)
          << "hypotl(" << test::hex(x) << ", " << test::hex(y) << ") = " << test::hex(result) << ", k = " << k;
    }
  }
}

// ---------------------------------------------------------------------------
// hypotl: infinite arguments and sums beyond the largest finite value

TEST(Hypotl, AnInfiniteArgumentGivesPlusInfinityEvenBesideANaN) {
  const long double others[] = {0.0L, -1.0L, DBL_MAX, LDBL_MAX, kInf, -kInf, kQuietNaN, -kQuietNaN};
  for (long double inf : {kInf, -kInf}) {
    for (long double other : others) {
      EXPECT_TRUE(test::same_bits(lib::hypotl(inf, other), kInf)) << test::hex(inf) << ", " << test::hex(other);
      EXPECT_TRUE(test::same_bits(lib::hypotl(other, inf), kInf)) << test::hex(other) << ", " << test::hex(inf);
    }
  }
  EXPECT_EQ(hypotl_outcome(kInf, 1).flags, 0);
  EXPECT_EQ(hypotl_outcome(-kInf, kQuietNaN).flags, 0);
}

TEST(Hypotl, ASignallingNaNRaisesInvalidOnEitherSide) {
  const bool check_flags = flags_checkable();
  const long double others[] = {kInf, -kInf, 0.0L, -2.5L, DBL_MAX, kQuietNaN};
  for (long double snan : {signalling_nan(false, 0x1234), signalling_nan(true, 0x4000000c0ffee)}) {
    for (long double other : others) {
      const Outcome first = hypotl_outcome(snan, other);
      const Outcome second = hypotl_outcome(other, snan);
      // Beside an infinity, +inf, as for a quiet NaN; otherwise a NaN.
      if (std::isinf(other)) {
        EXPECT_TRUE(test::same_bits(first.result, kInf)) << test::hex(first.result);
        EXPECT_TRUE(test::same_bits(second.result, kInf)) << test::hex(second.result);
      } else {
        EXPECT_TRUE(std::isnan(first.result) && std::isnan(second.result)) << test::hex(other);
      }
      if (check_flags) {
        EXPECT_EQ(first.flags, FE_INVALID) << test::hex(snan) << ", " << test::hex(other);
        EXPECT_EQ(second.flags, FE_INVALID) << test::hex(other) << ", " << test::hex(snan);
      }
    }
  }
}

// Relative difference from the exact hypotenuse of (a*m, b*m), for a result
// far above double's range in the x87 format: computed in long double.
long double relative_error(long double result, long double m, long double ratio) {
  return (result / m - ratio) / ratio;
}

TEST(Hypotl, SumsBeyondTheLargestFiniteValueStayFinite) {
  if (test::kLongDoubleIsBinary64) {
    const double r = static_cast<double>(lib::hypotl(1e308L, 1e308L));
    EXPECT_NEAR(r / 1e308, 1.4142135623730951, 4e-16);
    EXPECT_NEAR(static_cast<double>(lib::hypotl(-1e308L, 5e307L)) / 1e308, 1.118033988749895, 4e-16);
  }
  // Near the format's own largest value, in every format.
  const long double m = LDBL_MAX / 2;
  const Outcome o = hypotl_outcome(1.2L * m, -1.2L * m);  // the sum overflows, the result does not
  EXPECT_LONG_DOUBLE_LT(o.result, kInf);
  EXPECT_LT(fabs(static_cast<double>(relative_error(o.result, m, 1.2L * 1.4142135623730950488L))), 1e-15);
  EXPECT_EQ(o.flags & (FE_OVERFLOW | FE_INVALID), 0);
  const Outcome unlike = hypotl_outcome(0.8L * LDBL_MAX, 0.4L * LDBL_MAX);
  EXPECT_LT(fabs(static_cast<double>(relative_error(unlike.result, 0.4L * LDBL_MAX, 2.2360679774997896964L))), 1e-15);
}

TEST(Hypotl, AtTheLargestFiniteValuesOfEachFormat) {
  const Outcome max_max = hypotl_outcome(LDBL_MAX, LDBL_MAX);  // sqrt(2) * LDBL_MAX is out of range
  EXPECT_TRUE(test::same_bits(max_max.result, kInf)) << test::hex(max_max.result);
  if (flags_checkable()) {
    EXPECT_TRUE(max_max.flags & FE_OVERFLOW);
  }
  if (!test::kLongDoubleIsBinary64) {
    EXPECT_LONG_DOUBLE_LT(lib::hypotl(DBL_MAX, DBL_MAX), kInf);  // fits the x87 format
  }
}

// How far below DBL_MAX the exact hypotenuse of (x, y) lies, in units of
// DBL_MAX's last place (negative: beyond it). Computed independently of the
// steps, in double-double arithmetic on arguments scaled by 2^-600 (exact),
// so that the squares and their sum stay far from overflow.
constexpr int kDown = 600;

double ulps_below_max(double x, double y) {
  const double xs = std::ldexp(x, -kDown), ys = std::ldexp(y, -kDown);
  // x^2 + y^2 as hi + lo, exactly up to the rounding of lo.
  const double x2 = xs * xs, x2_error = std::fma(xs, xs, -x2);
  const double y2 = ys * ys, y2_error = std::fma(ys, ys, -y2);
  const double hi = x2 + y2, y2_part = hi - x2;
  const double lo = ((x2 - (hi - y2_part)) + (y2 - y2_part)) + x2_error + y2_error;  // TwoSum, then the errors
  // Its square root as root + correction, by one Newton step.
  const double root = std::sqrt(hi);
  const double correction = (std::fma(-root, root, hi) + lo) / (2 * root);
  const double max = std::ldexp(DBL_MAX, -kDown), ulp = std::ldexp(1.0, 971 - kDown);
  return ((max - root) - correction) / ulp;  // max - root is exact near the boundary
}

// Before its last rounding a result near the top of the range is off by up
// to 2.34 ulps (docs/hypotl-accuracy.md), so a result whose exact value lies
// close to the largest finite value can round past it either way.
// This pins the band, in the default rounding mode: where the exact
// hypotenuse is kFiniteBelow ulps or more below DBL_MAX, every result is
// finite; kInfiniteAbove ulps or more above it, every one overflows; in
// between either happens (the test prints how far either way it saw).
constexpr double kFiniteBelow = 2;
constexpr double kInfiniteAbove = 3;

TEST(Hypotl, OverflowsOnlyWithinAFewUlpsOfTheLargestFiniteValueOrBeyond) {
  if (!test::kLongDoubleIsBinary64) GTEST_SKIP() << "the band is measured for binary64 long double";
  const bool check_flags = flags_checkable();
  // The pair found by a search of the DBL_MAX circle: exact hypotenuse less
  // than one ulp below DBL_MAX, and +inf from the steps.
  const double x0 = 0x1.bc401b40bfa0dp+1023, y0 = 0x1.fd0f684adb7bcp+1022;
  EXPECT_GT(ulps_below_max(x0, y0), 0.5);  // the correctly rounded result is finite
  EXPECT_LT(ulps_below_max(x0, y0), kFiniteBelow);
  EXPECT_TRUE(test::same_bits(lib::hypotl(x0, y0), kInf));

  // Pairs on circles from 12 ulps above DBL_MAX to 12 below it, at random
  // angles away from the axes (where one coordinate alone would exceed
  // DBL_MAX), formed at the scale of 2^-600.
  test::RandomValues random(0xb0da);
  int inside = 0, beyond = 0, in_band = 0, in_band_overflowed = 0;
  double overflowed_below = -kInfiniteAbove, finite_above = -kFiniteBelow;  // the extremes seen in the band
  for (int i = 0; i < 200000; ++i) {
    const double radius = std::ldexp(DBL_MAX, -kDown) - std::ldexp(random.int_in(-12 * 4, 12 * 4) / 4.0, 971 - kDown);
    const double angle = 0.05 + (1 + static_cast<double>(random.uniform(1))) * (0.7853981633974483 - 0.05);
    const double x = std::ldexp(radius * std::cos(angle), kDown), y = std::ldexp(radius * std::sin(angle), kDown);
    const double below = ulps_below_max(x, y);
    const Outcome o = hypotl_outcome(x, y);
    if (below >= kFiniteBelow) {
      ++inside;
      ASSERT_LONG_DOUBLE_LT(o.result, kInf) << below << " ulps below: (" << test::hex(x) << ", " << test::hex(y) << ")";
      if (check_flags) {
        ASSERT_EQ(o.flags & FE_OVERFLOW, 0);
      }
    } else if (below <= -kInfiniteAbove) {
      ++beyond;
      ASSERT_TRUE(test::same_bits(o.result, kInf)) << -below << " ulps above: (" << test::hex(x) << ", " << test::hex(y) << ")";
      if (check_flags) {
        ASSERT_NE(o.flags & FE_OVERFLOW, 0);
      }
    } else {
      ++in_band;
      if (std::isinf(o.result)) {
        ++in_band_overflowed;
        overflowed_below = std::max(overflowed_below, below);
      } else {
        finite_above = std::max(finite_above, -below);
      }
    }
  }
  EXPECT_GT(inside, 50000);
  EXPECT_GT(beyond, 50000);
  EXPECT_GT(in_band_overflowed, 0) << "of " << in_band;
  std::printf("[   NOTE   ] from %.0f ulps below DBL_MAX to %.0f above, %d of %d results overflowed; overflows"
              " from %.2f ulps below, finite results up to %.2f ulps above\n",
              kFiniteBelow, kInfiniteAbove, in_band_overflowed, in_band, overflowed_below, finite_above);
}

// ---------------------------------------------------------------------------
// hypotl against a model of its steps written independently of the library

TEST(Hypotl, MatchesAModelOfTheStepsOnRandomInputs) {
  test::Differences d;
  test::compare_hypotl(test::hypot_pairs(20000, 0x4790), d);
  EXPECT_EQ(d.count(), 0) << d.count() << " of " << d.compared() << " inputs differ";
  for (const std::string &example : d.examples()) ADD_FAILURE() << "hypotl(" << example << ")";
}

TEST(Hypotl, ScalingLargeArgumentsChangesNoResultThatThePlainStepsKeepFinite) {
  test::RandomValues random(0x5ca1e);
  int compared = 0;
  for (int i = 0; i < 20000; ++i) {
    const long double x = (0.5L + 0.2L * (1 + random.uniform(1))) * LDBL_MAX;  // above half the maximum
    const long double y = i % 2 ? random.uniform(0.1) * LDBL_MAX : random.any_bits();
    if (std::isnan(y) || std::isinf(y)) continue;
    const Outcome plain = test::model_hypot_outcome(x, y, kInf);
    if (!std::isfinite(plain.result)) continue;  // only where the plain steps stay finite
    ++compared;
    const Outcome library = hypotl_outcome(x, y);
    ASSERT_TRUE(library == plain) << "hypotl(" << test::hex(x) << ", " << test::hex(y) << "): library "
                                  << test::describe(library) << ", plain steps " << test::describe(plain);
  }
  EXPECT_GT(compared, 10000);
}

}  // namespace
