/* SPDX-License-Identifier: MIT */
// GoogleTest assertions on long doubles that print them as the hex of their
// bytes: GoogleTest's own would print them through iostream, whose long
// double on the PowerPC target is not the format these tests are built with.
#pragma once

#include <gtest/gtest.h>

#include "float_support.h"

namespace test {

inline ::testing::AssertionResult SameBits(const char *a_text, const char *b_text, long double a, long double b) {
  if (same_bits(a, b)) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << a_text << " is " << hex(a) << ", " << b_text << " is " << hex(b);
}

inline ::testing::AssertionResult Less(const char *a_text, const char *b_text, long double a, long double b) {
  if (a < b) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << a_text << " (" << hex(a) << ") is not less than " << b_text << " ("
                                       << hex(b) << ")";
}

}  // namespace test

// Bit-for-bit equality of two long doubles (so +0 differs from -0).
#define EXPECT_SAME_BITS(a, b) EXPECT_PRED_FORMAT2(::test::SameBits, a, b)
#define EXPECT_LONG_DOUBLE_LT(a, b) EXPECT_PRED_FORMAT2(::test::Less, a, b)
#define ASSERT_LONG_DOUBLE_LT(a, b) ASSERT_PRED_FORMAT2(::test::Less, a, b)
