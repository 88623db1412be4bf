// SPDX-License-Identifier: MIT
// The entry points against the real platform math library: the worked
// examples, domain errors, and bit-for-bit equality with the platform
// function (for the argument rounded to double, where long double is wider)
// over special and random values, including errno and exception flags.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <math.h>

#include <cctype>
#include <cerrno>
#include <cfenv>
#include <climits>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "entry_points.h"
#include "differential.h"
#include "long_double_assertions.h"

namespace {

using test::Outcome;

// ---------------------------------------------------------------------------
// The program really reaches the library, not a long-double function of the
// platform's or a header's renaming of it.

std::string file_defining(void *address) {
  Dl_info info{};
  return address != nullptr && dladdr(address, &info) != 0 ? info.dli_fname : "nothing";
}

#ifdef LDSHIM_SANITIZED
bool is_sanitizer_runtime(const std::string &file) {
  return file.find("libasan") != std::string::npos || file.find("libtsan") != std::string::npos;
}
#endif

TEST(Linkage, EveryEntryPointResolvesToTheLibrary) {
  for (const char *name : lib::kEntryPointNames) {
    const std::string file = file_defining(dlsym(RTLD_DEFAULT, name));
#ifdef LDSHIM_SANITIZED
    if (is_sanitizer_runtime(file)) {
      // The sanitizer's interceptor (of frexpl and modfl) comes first and
      // forwards to the next definition, which must be the library's.
      void *library = dlopen("libldshim.so.1", RTLD_LAZY | RTLD_NOLOAD);
      ASSERT_NE(library, nullptr);
      EXPECT_NE(file_defining(dlsym(library, name)).find("libldshim"), std::string::npos) << name;
      dlclose(library);
      continue;
    }
#endif
    EXPECT_NE(file.find("libldshim"), std::string::npos) << name << " resolves to " << file;
  }
  // And the declarations the tests call through are bound to those symbols.
  EXPECT_EQ(reinterpret_cast<void *>(&lib::sinl), dlsym(RTLD_DEFAULT, "sinl"));
  EXPECT_EQ(reinterpret_cast<void *>(&lib::modfl), dlsym(RTLD_DEFAULT, "modfl"));
}

// ---------------------------------------------------------------------------
// Worked examples and domain errors.

TEST(Examples, ArgumentsReachThePlatformInTheCallersOrder) {
  EXPECT_EQ(static_cast<double>(lib::atan2l(1, -1)), atan2(1.0, -1.0));
  EXPECT_NEAR(static_cast<double>(lib::atan2l(1, -1)), 2.356194490192345, 1e-15);
  EXPECT_SAME_BITS(lib::fmodl(7, 3), 1);
  EXPECT_SAME_BITS(lib::powl(2, 3), 8);
}

TEST(Examples, OutParameters) {
  int exponent = 0;
  EXPECT_SAME_BITS(lib::frexpl(8, &exponent), 0.5L);
  EXPECT_EQ(exponent, 4);
  EXPECT_SAME_BITS(lib::ldexpl(0.75L, 4), 12);
  long double integral = 0;
  EXPECT_SAME_BITS(lib::modfl(-3.75L, &integral), -0.75L);
  EXPECT_SAME_BITS(integral, -3);
}

TEST(Examples, DomainErrorsLeaveErrnoAndFlagsAsThePlatformDoes) {
  // The platform raises invalid by arithmetic, which raises nothing where it
  // is done in software; errno and the equality with the platform hold
  // everywhere.
  const bool arithmetic_raises_flags = test::arithmetic_flags_checkable("the platform's invalid flag is not expected");
  const Outcome acos_lib = test::observe([](long double &) { return lib::acosl(2); });
  const Outcome acos_platform = test::observe([](long double &) { return static_cast<long double>(acos(2.0)); });
  EXPECT_TRUE(acos_lib == acos_platform) << test::describe(acos_lib) << " vs " << test::describe(acos_platform);
  EXPECT_EQ(acos_lib.errno_value, EDOM);
  if (arithmetic_raises_flags) {
    EXPECT_TRUE(acos_lib.flags & FE_INVALID);
  }

  const Outcome log_lib = test::observe([](long double &) { return lib::logl(-1); }, test::kStartStates[4]);
  const Outcome log_platform =
      test::observe([](long double &) { return static_cast<long double>(log(-1.0)); }, test::kStartStates[4]);
  EXPECT_TRUE(log_lib == log_platform) << test::describe(log_lib) << " vs " << test::describe(log_platform);
  EXPECT_EQ(log_lib.errno_value, EDOM);
  if (arithmetic_raises_flags) {
    EXPECT_TRUE(log_lib.flags & FE_INVALID);
  }
}

// ---------------------------------------------------------------------------
// Bit-for-bit equality with the platform, in the default rounding mode, over
// special values and a few thousand random ones per function. The checker
// (differential_check.cpp) runs the same comparisons at scale in every mode.

constexpr int kRandomCount = 3000;

void expect_no_differences(const char *function, const test::Differences &d) {
  EXPECT_EQ(d.count(), 0) << function << ": " << d.count() << " of " << d.compared() << " inputs differ";
  for (const std::string &example : d.examples()) ADD_FAILURE() << function << "(" << example << ")";
}

// Every forwarding member of the lists is compared below: by a family's
// rows (from the lists, each with its range), or, compared alone, by a test
// named after it (Frexpl for frexpl).
TEST(EntryPoints, EachForwardingMemberIsComparedWithThePlatform) {
  for (const std::string &problem : test::comparison_problems()) ADD_FAILURE() << problem;
  const ::testing::UnitTest &tests = *::testing::UnitTest::GetInstance();
  for (const char *name : test::kComparedAlone) {
    std::string test_name = name;
    test_name[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(test_name[0])));
    bool found = false;
    for (int i = 0; i < tests.total_test_suite_count(); ++i) {
      const ::testing::TestSuite &suite = *tests.GetTestSuite(i);
      for (int j = 0; j < suite.total_test_count(); ++j) found = found || suite.GetTestInfo(j)->name() == test_name;
    }
    EXPECT_TRUE(found) << name << ": compared alone (kComparedAlone), but no test " << test_name << " is here";
  }
}

class UnaryMatchesPlatform : public ::testing::TestWithParam<test::Unary> {};

TEST_P(UnaryMatchesPlatform, OnSpecialAndRandomValues) {
  const test::Unary &f = GetParam();
  test::Differences d;
  test::compare(f, test::values(kRandomCount, f.range, 0x5eed0001), d);
  expect_no_differences(f.name, d);
}

INSTANTIATE_TEST_SUITE_P(EntryPoints, UnaryMatchesPlatform, ::testing::ValuesIn(test::kUnary),
                         [](const auto &info) { return std::string(info.param.name); });

class BinaryMatchesPlatform : public ::testing::TestWithParam<test::Binary> {};

TEST_P(BinaryMatchesPlatform, OnSpecialAndRandomPairs) {
  const test::Binary &f = GetParam();
  test::Differences d;
  test::compare(f, test::pairs(kRandomCount, f.range, 0x5eed0002), d);
  expect_no_differences(f.name, d);
}

INSTANTIATE_TEST_SUITE_P(EntryPoints, BinaryMatchesPlatform, ::testing::ValuesIn(test::kBinary),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(ExponentFunctionsMatchPlatform, Frexpl) {
  test::Differences d;
  test::compare_frexpl(test::values(kRandomCount, 1e6, 0x5eed0003), d);
  expect_no_differences("frexpl", d);
}

TEST(ExponentFunctionsMatchPlatform, Modfl) {
  test::Differences d;
  test::compare_modfl(test::values(kRandomCount, 1e6, 0x5eed0005), d);
  expect_no_differences("modfl", d);
}

class ScalingMatchesPlatform : public ::testing::TestWithParam<test::Scaling> {};

TEST_P(ScalingMatchesPlatform, OnTheWholeExponentRange) {
  const test::Scaling &f = GetParam();
  test::Differences d;
  test::compare(f, test::scalings(kRandomCount, 0x5eed0004), d);
  expect_no_differences(f.name, d);
}

INSTANTIATE_TEST_SUITE_P(EntryPoints, ScalingMatchesPlatform, ::testing::ValuesIn(test::kScaling),
                         [](const auto &info) { return std::string(info.param.name); });

#ifdef LDSHIM_C99_FUNCTIONS
// ---------------------------------------------------------------------------
// The rest of C99's functions: the families beyond the unary and binary
// tables above, against the platform as those are, then the cases each
// function is known by.

class IntegerResultsMatchPlatform : public ::testing::TestWithParam<test::ToInteger> {};

TEST_P(IntegerResultsMatchPlatform, OnSpecialAndRandomValues) {
  const test::ToInteger &f = GetParam();
  test::Differences d;
  test::compare(f, test::values(kRandomCount, f.range, 0x5eed0006), d);
  expect_no_differences(f.name, d);
}

INSTANTIATE_TEST_SUITE_P(EntryPoints, IntegerResultsMatchPlatform, ::testing::ValuesIn(test::kToInteger),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(OtherC99FunctionsMatchPlatform, Fmal) {
  test::Differences d;
  test::compare_fmal(test::triples(kRandomCount, 1e6, 0x5eed0008), d);
  expect_no_differences("fmal", d);
}

TEST(OtherC99FunctionsMatchPlatform, Remquol) {
  test::Differences d;
  test::compare_remquol(test::pairs(kRandomCount, 1e6, 0x5eed0009), d);
  expect_no_differences("remquol", d);
}

TEST(OtherC99FunctionsMatchPlatform, Nexttowardl) {
  test::Differences d;
  test::compare_nexttowardl(test::pairs(kRandomCount, 10, 0x5eed000a), d);
  expect_no_differences("nexttowardl", d);
}

TEST(OtherC99FunctionsMatchPlatform, Nanl) {
  test::Differences d;
  test::compare_nanl(test::kNanTags, d);
  expect_no_differences("nanl", d);
}

TEST(C99Examples, IntegerResultsComeBackWhole) {
  EXPECT_EQ(lib::lrintl(2.5L), 2);  // to nearest, ties to even
  EXPECT_EQ(lib::lroundl(2.5L), 3);  // ties away from zero
  EXPECT_EQ(lib::lroundl(-2.5L), -3);
  EXPECT_EQ(lib::llrintl(0x1p53L), 9007199254740992LL);  // beyond 32 bits, exactly
  EXPECT_EQ(lib::llroundl(-0x1p62L - 0x1p11L), -4611686018427389952LL);
  EXPECT_EQ(lib::ilogbl(1024), 10);
  EXPECT_EQ(lib::ilogbl(0x1p-1074L), -1074);
  // The rounding mode reaches the platform's lrint (which follows it where
  // floating point is done in hardware).
  const bool follows_mode = test::arithmetic_follows_rounding_mode();
  ASSERT_EQ(std::fesetround(FE_UPWARD), 0);
  volatile double a_bit_over_two = 2.25;
  const long upward = lib::lrintl(a_bit_over_two);
  const long platform_upward = lrint(a_bit_over_two);
  const long long upward_long_long = lib::llrintl(-a_bit_over_two);
  const long long platform_upward_long_long = llrint(-a_bit_over_two);
  std::fesetround(FE_TONEAREST);
  EXPECT_EQ(upward, platform_upward);
  EXPECT_EQ(upward_long_long, platform_upward_long_long);
  if (follows_mode) {
    EXPECT_EQ(upward, 3);
    EXPECT_EQ(upward_long_long, -2);
  }
}

TEST(C99Examples, RemquolGivesTheQuotientsLowBitsAndSign) {
  // The library hands back whatever quotient the platform gives (the table
  // comparison above checks that everywhere); these values need a platform
  // that gives one. qemu-i386 7.2's fprem1, which the i386 libm's remquo
  // uses, leaves the quotient's bits clear.
  int probe = 0;
  remquo(7.0, 2.0, &probe);
  if (probe % 8 != 4) {
    GTEST_SKIP() << "the platform's remquo(7, 2) gives the quotient " << probe << ", not one ending in 4";
  }
  int quotient = INT_MIN;
  // 7 / 2 = 3.5 rounds to the even 4: the remainder is 7 - 8 = -1.
  EXPECT_SAME_BITS(lib::remquol(7, 2, &quotient), -1);
  EXPECT_EQ(quotient % 8, 4);
  quotient = INT_MIN;
  EXPECT_SAME_BITS(lib::remquol(-7, 2, &quotient), 1);
  EXPECT_EQ(quotient % 8, -4);
  // 1000 / 3 = 333.33: at least the three low bits of 333 (5), with its sign.
  quotient = INT_MIN;
  int platform_quotient = INT_MAX;
  EXPECT_SAME_BITS(lib::remquol(-1000, 3, &quotient), static_cast<long double>(remquo(-1000.0, 3.0, &platform_quotient)));
  EXPECT_EQ(quotient, platform_quotient);
  EXPECT_EQ(-quotient % 8, 333 % 8);
}

TEST(C99Examples, LgammalSetsThePlatformsSigngam) {
  // Gamma(-0.5) = -2 sqrt(pi) < 0; Gamma(0.5) = sqrt(pi) > 0.
  signgam = 0;
  const long double negative = lib::lgammal(-0.5L);
  EXPECT_EQ(signgam, -1);
  signgam = 0;
  EXPECT_SAME_BITS(negative, static_cast<long double>(lgamma(-0.5)));
  EXPECT_EQ(signgam, -1);
  signgam = 0;
  EXPECT_SAME_BITS(lib::lgammal(0.5L), static_cast<long double>(lgamma(0.5)));
  EXPECT_EQ(signgam, 1);
  signgam = 0;
  lib::lgammal(-2.5L);  // Gamma(-2.5) < 0
  EXPECT_EQ(signgam, -1);
}

TEST(C99Examples, NanlCarriesThePlatformsPayloadForTheTag) {
  for (const char *tag : {"", "1", "0x7", "123456789", "0xdeadbeef"}) {
    const long double library = lib::nanl(tag);
    EXPECT_TRUE(std::isnan(library)) << tag;
    EXPECT_SAME_BITS(library, static_cast<long double>(nan(tag))) << tag;
  }
  // Different tags give different NaNs, as the platform's do.
  EXPECT_FALSE(test::same_bits(lib::nanl("1"), lib::nanl("2")));
  if constexpr (test::kLongDoubleIsBinary64) {
    EXPECT_EQ(test::double_bits(static_cast<double>(lib::nanl("0x7"))) & 0xffff, 7u);
  }
}

TEST(C99Examples, NexttowardlStepsTowardEitherSide) {
  EXPECT_SAME_BITS(lib::nexttowardl(1, 2), static_cast<long double>(1 + DBL_EPSILON));
  EXPECT_SAME_BITS(lib::nexttowardl(1, -2), static_cast<long double>(1 - DBL_EPSILON / 2));
  EXPECT_SAME_BITS(lib::nexttowardl(-0x1p-1074L, 1), -0.0L);  // toward the other side, through zero
  EXPECT_SAME_BITS(lib::nexttowardl(0, -1), -0x1p-1074L);
  EXPECT_SAME_BITS(lib::nexttowardl(1.5L, 1.5L), 1.5L);
  EXPECT_SAME_BITS(lib::nexttowardl(DBL_MAX, INFINITY), static_cast<long double>(nextafter(DBL_MAX, INFINITY)));
  if constexpr (!test::kLongDoubleIsBinary64) {
    // The direction goes to the platform as it is: 1 + LDBL_EPSILON lies
    // above 1, though as a double it would be 1 itself.
    EXPECT_SAME_BITS(lib::nexttowardl(1, 1 + LDBL_EPSILON), static_cast<long double>(1 + DBL_EPSILON));
    EXPECT_SAME_BITS(lib::nexttowardl(1, 1 - LDBL_EPSILON / 2), static_cast<long double>(1 - DBL_EPSILON / 2));
  }
}

TEST(C99Examples, FmalRoundsOnce) {
  // (1 + 2^-30)(1 - 2^-30) - 1 = -2^-60 exactly; rounding the product to a
  // double first would give 1 - 1 = 0.
  volatile long double x = 1 + 0x1p-30L, y = 1 - 0x1p-30L, z = -1;
  EXPECT_SAME_BITS(lib::fmal(x, y, z), -0x1p-60L);
  EXPECT_SAME_BITS(lib::fmal(x, y, z), static_cast<long double>(fma(1 + 0x1p-30, 1 - 0x1p-30, -1.0)));
}

TEST(C99Examples, IlogblOfZeroInfinityAndNanLeavesThePlatformsErrnoAndFlags) {
  const struct {
    long double x;
    int expected;
  } cases[] = {{0.0L, FP_ILOGB0}, {-0.0L, FP_ILOGB0}, {INFINITY, INT_MAX}, {-INFINITY, INT_MAX}, {NAN, FP_ILOGBNAN}};
  for (const auto &c : cases) {
    const Outcome library = test::observe([&](long double &low) {
      volatile long double arg = c.x;
      return test::split(lib::ilogbl(arg), low);
    });
    const Outcome platform = test::observe([&](long double &low) {
      volatile double arg = static_cast<double>(c.x);
      return test::split(ilogb(arg), low);
    });
    EXPECT_TRUE(library == platform) << test::hex(c.x) << ": " << test::describe(library) << " vs "
                                     << test::describe(platform);
    long double low = 0;
    EXPECT_SAME_BITS(test::split(c.expected, low), library.result) << test::hex(c.x);
    EXPECT_SAME_BITS(low, library.second) << test::hex(c.x);
    // C lets ilogb report a domain error here; glibc does, with errno and
    // invalid (raised through the floating-point environment).
#ifdef __GLIBC__
    EXPECT_EQ(library.errno_value, EDOM) << test::hex(c.x);
    EXPECT_NE(library.flags & FE_INVALID, 0) << test::hex(c.x);
#endif
  }
}
#endif

}  // namespace
