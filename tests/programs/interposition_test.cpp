// SPDX-License-Identifier: MIT
// A program that defines its own fabsl, sqrtl and sin: hypotl, which reaches
// fabsl and sqrtl through their exported names, must use these, and sinl,
// whose call of sin is bound by name at load time, must call the program's
// sin. Deliberately does not include <math.h>, whose long-double names may be
// renamed by assembler labels.
#include <gtest/gtest.h>

#include <cfloat>

#include "entry_points.h"

extern "C" double sqrt(double) noexcept;

namespace {
int g_fabsl_calls = 0;
int g_sqrtl_calls = 0;
int g_sin_calls = 0;
}  // namespace

extern "C" double sin(double x) noexcept {
  ++g_sin_calls;
  return x + 1000;  // no sine's result
}

extern "C" long double fabsl(long double x) noexcept {
  ++g_fabsl_calls;
  return x < 0 ? -x : x + 0.0L;  // + 0 turns -0 into +0
}

extern "C" long double sqrtl(long double x) noexcept {
  ++g_sqrtl_calls;
  return sqrt(static_cast<double>(x));
}

namespace {

struct Case {
  long double x, y;
  int fabsl_calls, sqrtl_calls;
};

TEST(Interposition, HypotlCallsTheProgramsFabslAndSqrtl) {
  const Case cases[] = {
      {3, 4, 2, 1},
      {-1e-300L, 2.5L, 2, 1},
      {0, -0.0L, 2, 0},                    // two zeros: no division, no root
      {LDBL_MAX, LDBL_MAX / 2, 2, 1},      // the sum overflows
      {-__builtin_infl(), 1, 2, 0},       // an infinite argument
  };
  for (const Case &c : cases) {
    g_fabsl_calls = g_sqrtl_calls = 0;
    static_cast<void>(lib::hypotl(c.x, c.y));
    EXPECT_EQ(g_fabsl_calls, c.fabsl_calls);
    EXPECT_EQ(g_sqrtl_calls, c.sqrtl_calls);
  }
}

TEST(Interposition, SinlCallsTheProgramsSin) {
  g_sin_calls = 0;
  volatile long double x = 0.5L;
  EXPECT_TRUE(lib::sinl(x) == 1000.5L);
  EXPECT_EQ(g_sin_calls, 1);
}

TEST(Interposition, TheProgramsFabslIsTheOneSeen) {
  // The program's own definitions are what its calls of lib::fabsl reach too.
  g_fabsl_calls = 0;
  EXPECT_TRUE(lib::fabsl(-2) == 2);
  EXPECT_EQ(g_fabsl_calls, 1);
}

}  // namespace
