// fabsl and hypotl, the two entry points the library computes itself.
#include <gtest/gtest.h>
#include <math.h>

#include <cfenv>
#include <cfloat>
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

// Works on the stored bytes, so a NaN keeps its payload and no floating-point operation can raise
// a flag. The mask 0x7f drops only the top bit of the sign byte and keeps the seven bits beside
// it.
long double without_sign_bit(long double x) {
  test::Bytes b = test::bytes_of(x);
  b[kSignByte] &= 0x7f;
  long double y;
  std::memcpy(&y, b.data(), sizeof y);
  return y;
}

// The volatile copy makes the argument a run-time read, so the compiler cannot fold the call and
// lose its flags. The lambda ignores its reference parameter because fabsl has no second output.
Outcome fabsl_outcome(long double x) {
  return test::observe([&](long double &) {
    volatile long double arg = x;
    return lib::fabsl(arg);
  });
}

// ---------------------------------------------------------------------------
// fabsl

TEST(Fabsl, ClearsTheSignBitAndNothingElseWithoutRaising) {
  std::vector<long double> inputs = test::special_values();
  test::RandomValues random(0xfab5);
  for (int i = 0; i < 2000; ++i) inputs.push_back(random.any_bits());
  for (long double x : inputs) {
    const Outcome o = fabsl_outcome(x);
    // Compared by bits because == would accept -0 for +0 and would reject a NaN that matches
    // exactly.
    EXPECT_TRUE(test::same_bits(o.result, without_sign_bit(x))) << test::hex(x) << " gave " << test::hex(o.result);
    EXPECT_EQ(o.flags, 0) << test::hex(x);
    EXPECT_EQ(o.errno_value, 0) << test::hex(x);
  }
}

TEST(Fabsl, Examples) {
  EXPECT_TRUE(test::same_bits(lib::fabsl(-0.0L), 0.0L));
  EXPECT_TRUE(test::same_bits(lib::fabsl(-kInf), kInf));
  // The two patterns differ only in the top bit. Their exponent bits are all ones and the quiet
  // bit is clear, so both are signalling NaNs.
  const long double negative_signalling = test::from_double_bits(0xfff4000000c0ffee);
  const long double positive_signalling = test::from_double_bits(0x7ff4000000c0ffee);
  EXPECT_TRUE(test::same_bits(fabsl_outcome(negative_signalling).result, positive_signalling));
  // Arithmetic on a signalling NaN would raise FE_INVALID, so a clear flag shows that the sign was
  // changed without any.
  EXPECT_EQ(fabsl_outcome(negative_signalling).flags, 0);
}

// ---------------------------------------------------------------------------
// hypotl: the edge cases of the scaled steps

TEST(Hypotl, TwoZerosGivePlusZeroWithoutRaising) {
  // Scaling that divided zero by zero would give a NaN and raise FE_INVALID; the result and flag
  // checks below would each catch that.
  const long double zeros[][2] = {{0.0L, 0.0L}, {-0.0L, -0.0L}, {-0.0L, 0.0L}, {0.0L, -0.0L}};
  for (const auto &z : zeros) {
    const Outcome o = hypotl_outcome(z[0], z[1]);
    EXPECT_TRUE(test::same_bits(o.result, 0.0L)) << test::hex(z[0]) << ", " << test::hex(z[1]);
    EXPECT_EQ(o.flags, 0);
  }
}

TEST(Hypotl, ZeroBesideXGivesTheMagnitudeOfXExactly) {
  // Runs from the smallest subnormals to the largest finite values of both double and long double,
  // since the result must be exact wherever scaling might round.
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
  // Covers both signs and a NaN with a payload. Infinity is absent from the other operands because
  // it wins over a NaN, as a later test requires.
  for (long double nan : {kQuietNaN, -kQuietNaN, test::from_double_bits(0x7ff80000deadbeef)}) {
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
  // The exact answer is 5, but the library's steps round to the double just below it. This pins
  // that result, so even a more accurate hypotl would fail here. The next pair is the same
  // triangle doubled, with one sign flipped.
  EXPECT_SAME_BITS(lib::hypotl(3, 4), nextafter(5.0, 0.0));
  EXPECT_SAME_BITS(lib::hypotl(-6, 8), nextafter(10.0, 0.0));
  // Squaring 1e200 directly would give 1e400, far beyond binary64's largest value of about
  // 1.8e308.
  EXPECT_NEAR(static_cast<double>(lib::hypotl(1e200L, 1e200L)) / 1e200, 1.414213562373095, 1e-15);
  const Outcome tiny = hypotl_outcome(1e-320L, 1e-320L);
  // Squares near 1e-640 would vanish to zero. Subnormals lie about 4.9e-324 apart, so the
  // tolerance of 1e-323 allows roughly two steps.
  EXPECT_NEAR(static_cast<double>(tiny.result), 1.414e-320, 0.001e-320);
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
  // The infinity must be recognised without raising anything: dividing infinity by infinity, for
  // one, would raise FE_INVALID.
  EXPECT_EQ(hypotl_outcome(-kInf, kQuietNaN).flags, 0);
}

// Relative difference from the exact hypotenuse of (a*m, b*m), for a result
// far above double's range in the x87 format: computed in long double.
long double relative_error(long double result, long double m, long double ratio) {
  // Here ratio is the hypotenuse of (a, b). Dividing by m first brings a huge result down to
  // ordinary size, so the error can then be narrowed to double.
  return (result / m - ratio) / ratio;
}

TEST(Hypotl, SumsBeyondTheLargestFiniteValueStayFinite) {
  if (test::kLongDoubleIsBinary64) {
    // The sum 2e308 exceeds the binary64 maximum of about 1.798e308, while the hypotenuse, about
    // 1.414e308, fits.
    const double r = static_cast<double>(lib::hypotl(1e308L, 1e308L));
    EXPECT_NEAR(r / 1e308, 1.4142135623730951, 4e-16);
    EXPECT_NEAR(static_cast<double>(lib::hypotl(-1e308L, 5e307L)) / 1e308, 1.118033988749895, 4e-16);
  }
  // Near the format's own largest value, in every format.
  const long double m = LDBL_MAX / 2;
  // Each side is 0.6 of LDBL_MAX, so the magnitudes add to 1.2 of it but the hypotenuse is only
  // about 0.849.
  const Outcome o = hypotl_outcome(1.2L * m, -1.2L * m);  // the sum overflows, the result does not
  EXPECT_LONG_DOUBLE_LT(o.result, kInf);
  EXPECT_LT(fabs(static_cast<double>(relative_error(o.result, m, 1.2L * 1.4142135623730950488L))), 1e-15);
  EXPECT_EQ(o.flags & (FE_OVERFLOW | FE_INVALID), 0);
  // In units of 0.4 * LDBL_MAX the sides are 2 and 1, so the expected ratio is the square root of
  // 5.
  const Outcome unlike = hypotl_outcome(0.8L * LDBL_MAX, 0.4L * LDBL_MAX);
  EXPECT_LT(fabs(static_cast<double>(relative_error(unlike.result, 0.4L * LDBL_MAX, 2.2360679774997896964L))), 1e-15);
}

TEST(Hypotl, OverflowsOnlyWhereTheHypotenuseIsOutOfRange) {
  for (long double max : {static_cast<long double>(DBL_MAX), LDBL_MAX}) {
    const Outcome o = hypotl_outcome(max, max);
    // Where long double is binary64 both maxima are equal, so both passes take the overflow
    // branch.
    const bool out_of_range = max == LDBL_MAX;  // DBL_MAX * sqrt(2) fits the x87 format
    if (out_of_range) {
      EXPECT_TRUE(test::same_bits(o.result, kInf)) << test::hex(o.result);
      EXPECT_TRUE(o.flags & FE_OVERFLOW);
    } else {
      EXPECT_LONG_DOUBLE_LT(o.result, kInf);
    }
  }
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
    // With kInf as the last argument the model follows the plain steps, even for arguments this
    // large.
    const Outcome plain = test::model_hypot_outcome(x, y, kInf);
    if (!std::isfinite(plain.result)) continue;  // only where the plain steps stay finite
    ++compared;
    const Outcome library = hypotl_outcome(x, y);
    // Compares whole outcomes, not just results, and stops at the first mismatch.
    ASSERT_TRUE(library == plain) << "hypotl(" << test::hex(x) << ", " << test::hex(y) << "): library "
                                  << test::describe(library) << ", plain steps " << test::describe(plain);
  }
  // Guards against passing with little tested: more than half of the 20000 draws must survive the
  // two skips above.
  EXPECT_GT(compared, 10000);
}

}  // namespace
