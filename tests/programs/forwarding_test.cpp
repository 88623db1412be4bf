// SPDX-License-Identifier: MIT
// Each forwarding entry point, run against the recording stand-in for the
// platform's math library: exactly one call, of the right function, with the
// caller's arguments in order and unchanged, and the platform's result, errno
// and exception flags handed back untouched.
#include <gtest/gtest.h>

#include <cctype>
#include <cerrno>
#include <cfenv>
#include <cfloat>
#include <climits>
#include <cstring>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "entry_points.h"
#include "long_double_assertions.h"
#include "recording_libm.h"

namespace {

// Arguments exactly representable in double, distinct from each other.
constexpr long double kX = 0.375L;
constexpr long double kY = -1.25e10L;
constexpr long double kZ = 0x1.8p-1000L;
constexpr int kExponent = INT_MIN + 7;
constexpr long kLongExponent = LONG_MIN + 9;

struct Forwarded {
  const char *entry_point;
  const char *platform;
  int double_args;                 // how many long-double arguments
  long double (*call)();           // calls the entry point with kX, kY, kZ and an exponent
  long long exponent = 0;          // the exponent it passes, if any
};

// nexttowardl's platform function (why: docs/behaviour.md), where the list's
// is not the one the build chooses.
constexpr const char *kNexttowardPlatform = test::kLongDoubleIsBinary64 ? "nextafter" : "nexttoward";

// The argument a row passes for a parameter of type P: the long doubles kX,
// kY and kZ in turn (`long_double` is how many came before), an int kExponent,
// a long kLongExponent.
template <typename P>
constexpr bool kPassedByRow = std::is_same_v<P, long double> || std::is_same_v<P, int> || std::is_same_v<P, long>;

template <typename P>
P argument(std::size_t long_double) {
  if constexpr (std::is_same_v<P, long double>) {
    const long double values[] = {kX, kY, kZ};
    return values[long_double];
  } else if constexpr (std::is_same_v<P, int>) {
    return kExponent;
  } else {
    return kLongExponent;
  }
}

// How many of the first `index` parameters are long doubles.
template <typename... P>
constexpr std::size_t long_doubles_before(std::size_t index) {
  const bool is_long_double[] = {std::is_same_v<P, long double>..., false};
  std::size_t count = 0;
  for (std::size_t k = 0; k < index; ++k) count += is_long_double[k] ? 1 : 0;
  return count;
}

// A row for the entry point F, from its prototype in the list: a member
// whose parameters are long doubles and integer exponents, called with those
// arguments, its result (integer results too) as a long double.
template <auto F>
struct Row;

template <typename R, typename... P, R (*F)(P...) noexcept>
struct Row<F> {
  static constexpr bool kPossible = (kPassedByRow<P> && ...);

  template <std::size_t... I>
  static long double call(std::index_sequence<I...>) {
    return static_cast<long double>(F(argument<P>(long_doubles_before<P...>(I))...));
  }
  static long double call() { return call(std::index_sequence_for<P...>{}); }

  static Forwarded make(const char *entry_point, const char *platform) {
    const int long_doubles = (0 + ... + (std::is_same_v<P, long double> ? 1 : 0));
    const long long exponent = (0LL + ... + (std::is_same_v<P, int>    ? kExponent
                                             : std::is_same_v<P, long> ? kLongExponent
                                                                       : 0));
    return {entry_point, platform, long_doubles, call, exponent};
  }
};

// A row for each forwarding member of the list that a row can call; the
// others, and the computed members, have tests of their own below.
std::vector<Forwarded> forwarded_rows() {
  std::vector<Forwarded> rows;
  const auto add = [&rows](const char *entry_point, const char *platform, auto row) {
    using Made = decltype(row);
    if constexpr (Made::kPossible) {
      rows.push_back(Made::make(entry_point, std::strcmp(entry_point, "nexttowardl") == 0 ? kNexttowardPlatform
                                                                                            : platform));
    }
  };
#define LDSHIM_COMPUTED(result, name, parameters)
#define LDSHIM_FORWARDED(result, name, platform, parameters) add(#name, #platform, Row<&lib::name>{});
#include "entry_points.def"
#ifdef LDSHIM_C99_FUNCTIONS
#include "c99_entry_points.def"
#endif
#undef LDSHIM_COMPUTED
#undef LDSHIM_FORWARDED
  return rows;
}

const std::vector<Forwarded> kForwarded = forwarded_rows();

void PrintTo(const Forwarded &f, std::ostream *os) { *os << f.entry_point; }

using Effects = test::Outcome;

// Runs `call` from `start`, with the stand-in's record cleared, and records
// what it left in errno and the flags.
template <typename Call>
Effects run(Call call, const test::State &start = test::kStartStates[0]) {
  recording_reset();
  return test::observe([&](long double &) { return call(); }, start);
}

// The flags feraiseexcept(flag) raises from a clean state here (with
// overflow or underflow it may raise inexact too).
int raised_by(int flag) {
  std::feclearexcept(FE_ALL_EXCEPT);
  std::feraiseexcept(flag);
  const int raised = std::fetestexcept(FE_ALL_EXCEPT);
  std::feclearexcept(FE_ALL_EXCEPT);
  return raised;
}

bool same_bits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// The stand-in's result, and errno and the flags exactly as the stand-in
// left them: its errno (or the caller's, which it leaves alone) and its flag
// on top of those the call started with, none cleared.
void expect_platform_effects(const Effects &effects, const char *platform) {
  const recording::Signature *s = recording_signature(platform);
  ASSERT_NE(s, nullptr);
  EXPECT_SAME_BITS(effects.result, static_cast<long double>(s->result));
  EXPECT_EQ(effects.errno_value, s->errno_value != 0 ? s->errno_value : effects.start.errno_value);
  EXPECT_EQ(effects.flags, effects.start.flags | raised_by(s->exception_flag));
}

const recording::Call &only_call_of(const char *platform) {
  EXPECT_EQ(recording_count(), 1u);
  const recording::Call *call = recording_call(0);
  if (call == nullptr) {
    ADD_FAILURE() << "the entry point made no call";
    static const recording::Call none{"", {}, 0, nullptr, {}, 0};
    return none;
  }
  EXPECT_STREQ(call->function, platform);
  return *call;
}

class Forwarding : public ::testing::TestWithParam<Forwarded> {};

TEST_P(Forwarding, MakesOneCallWithTheCallersArgumentsAndReturnsItsEffects) {
  const Forwarded &f = GetParam();
  for (const test::State &start : test::kStartStates) {
    SCOPED_TRACE("starting from errno " + std::to_string(start.errno_value) + ", flags " +
                 std::to_string(start.flags));
    const Effects effects = run(f.call, start);
    const recording::Call &call = only_call_of(f.platform);
    EXPECT_TRUE(same_bits(call.args[0], static_cast<double>(kX)));
    if (f.double_args >= 2) {
      EXPECT_TRUE(same_bits(call.args[1], static_cast<double>(kY)));
    }
    if (f.double_args == 3) {
      EXPECT_TRUE(same_bits(call.args[2], static_cast<double>(kZ)));
    }
    EXPECT_EQ(call.int_arg, f.exponent);
    expect_platform_effects(effects, f.platform);
  }
}

INSTANTIATE_TEST_SUITE_P(EntryPoints, Forwarding, ::testing::ValuesIn(kForwarded),
                         [](const auto &info) { return std::string(info.param.entry_point); });

// Whether this suite has a test of the entry point's own, named after it:
// Forwarding.Frexpl... for frexpl (its name capitalised, then a word).
bool has_own_test(const std::string &entry_point) {
  std::string prefix = entry_point;
  prefix[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(prefix[0])));
  const ::testing::UnitTest &tests = *::testing::UnitTest::GetInstance();
  for (int i = 0; i < tests.total_test_suite_count(); ++i) {
    const ::testing::TestSuite &suite = *tests.GetTestSuite(i);
    if (std::strcmp(suite.name(), "Forwarding") != 0) continue;
    for (int j = 0; j < suite.total_test_count(); ++j) {
      const std::string test = suite.GetTestInfo(j)->name();
      if (test.size() > prefix.size() && test.compare(0, prefix.size(), prefix) == 0 &&
          std::isupper(static_cast<unsigned char>(test[prefix.size()]))) {
        return true;
      }
    }
  }
  return false;
}

// Every entry point of the list is tested here: by a row, or, where a row
// cannot call it (it takes a pointer) or it forwards to nothing, by tests of
// its own.
TEST(Forwarding, EveryEntryPointHasARowOrATestOfItsOwn) {
  for (const char *entry_point : lib::kEntryPointNames) {
    bool has_row = false;
    for (const Forwarded &f : kForwarded) has_row = has_row || std::strcmp(f.entry_point, entry_point) == 0;
    EXPECT_TRUE(has_row || has_own_test(entry_point))
        << entry_point << ": in the list, but a row cannot call it and no test Forwarding."
        << static_cast<char>(std::toupper(static_cast<unsigned char>(entry_point[0]))) << entry_point + 1
        << "... of its own is here";
  }
}

TEST(Forwarding, FrexplHandsTheCallersPointerToFrexp) {
  int exponent = -1;
  const Effects effects = run([&] { return lib::frexpl(kX, &exponent); }, test::kStartStates[3]);
  const recording::Call &call = only_call_of("frexp");
  EXPECT_TRUE(same_bits(call.args[0], static_cast<double>(kX)));
  EXPECT_EQ(call.pointer, &exponent);
  EXPECT_EQ(exponent, recording_signature("frexp")->exponent);
  expect_platform_effects(effects, "frexp");
}

TEST(Forwarding, ModflGivesModfALocalAndStoresTheIntegralPartAfterTheCall) {
  const long double sentinel = -7.5L;
  long double integral = sentinel;
  const Effects effects = run(
      [&] {
        recording_watch(&integral, sizeof integral);
        return lib::modfl(kX, &integral);
      },
      test::kStartStates[4]);
  const recording::Call &call = only_call_of("modf");
  EXPECT_TRUE(same_bits(call.args[0], static_cast<double>(kX)));
  EXPECT_NE(call.pointer, static_cast<const void *>(&integral));
  EXPECT_EQ(std::memcmp(call.watched, &sentinel, test::kValueBytes), 0)
      << "the caller's object was written before modf ran";
  EXPECT_SAME_BITS(integral, static_cast<long double>(recording_signature("modf")->integral_part));
  expect_platform_effects(effects, "modf");
}

#ifdef LDSHIM_C99_FUNCTIONS
TEST(Forwarding, RemquolHandsTheCallersPointerToRemquo) {
  int quotient = -1;
  const Effects effects = run([&] { return lib::remquol(kX, kY, &quotient); }, test::kStartStates[2]);
  const recording::Call &call = only_call_of("remquo");
  EXPECT_TRUE(same_bits(call.args[0], static_cast<double>(kX)));
  EXPECT_TRUE(same_bits(call.args[1], static_cast<double>(kY)));
  EXPECT_EQ(call.pointer, &quotient);
  EXPECT_EQ(quotient, recording_signature("remquo")->exponent);
  expect_platform_effects(effects, "remquo");
}

TEST(Forwarding, NanlHandsTheCallersTagToNan) {
  static const char kTag[] = "0x5eed";
  const Effects effects = run([] { return lib::nanl(kTag); }, test::kStartStates[1]);
  const recording::Call &call = only_call_of("nan");
  EXPECT_EQ(call.pointer, static_cast<const void *>(kTag));
  expect_platform_effects(effects, "nan");
}
#endif

TEST(Forwarding, FabslMakesNoCallAndLeavesErrnoAndTheFlags) {
  for (const test::State &start : test::kStartStates) {
    const Effects effects = run([] { return lib::fabsl(-kX); }, start);
    EXPECT_EQ(recording_count(), 0u);
    EXPECT_SAME_BITS(effects.result, kX);
    EXPECT_EQ(effects.errno_value, effects.start.errno_value);
    EXPECT_EQ(effects.flags, effects.start.flags);
  }
}

TEST(Forwarding, HypotlCallsOnlyThePlatformsSqrt) {
  const recording::Signature &stand_in = *recording_signature("sqrt");
  // hypotl's own arithmetic may raise inexact: the stand-in's flag must be another.
  ASSERT_NE(stand_in.exception_flag, FE_INEXACT);
  const Effects effects = run([] { return lib::hypotl(3, 4); }, test::kStartStates[3]);
  const recording::Call &call = only_call_of("sqrt");
  // The stand-in's sqrt result, scaled by |3| + |4|.
  EXPECT_SAME_BITS(effects.result, 7 * static_cast<long double>(stand_in.result));
  // Besides inexact, the stand-in's flag and the flags the call started
  // with; the stand-in's errno, or the caller's where it leaves errno alone.
  EXPECT_EQ(effects.flags & ~FE_INEXACT, (effects.start.flags | raised_by(stand_in.exception_flag)) & ~FE_INEXACT);
  EXPECT_EQ(effects.errno_value, stand_in.errno_value != 0 ? stand_in.errno_value : effects.start.errno_value);
  const long double x_over_s = 3.0L / 7, y_over_s = 4.0L / 7;
  EXPECT_TRUE(same_bits(call.args[0], static_cast<double>(x_over_s * x_over_s + y_over_s * y_over_s)));
}

#if LDBL_MANT_DIG > DBL_MANT_DIG
// Where long double is wider than double, an argument's extra precision is
// rounded away, to nearest, before the call.
TEST(Forwarding, RoundsWiderArgumentsToTheNearestDouble) {
  const long double just_above_one = 1.0L + LDBL_EPSILON;
  run([&] { return lib::sinl(just_above_one); });
  EXPECT_TRUE(same_bits(only_call_of("sin").args[0], 1.0));
  run([&] { return lib::atan2l(just_above_one, -just_above_one); });
  const recording::Call &call = only_call_of("atan2");
  EXPECT_TRUE(same_bits(call.args[0], 1.0));
  EXPECT_TRUE(same_bits(call.args[1], -1.0));
}

#ifdef LDSHIM_C99_FUNCTIONS
// Except nexttowardl's direction, which nexttoward takes as a long double.
TEST(Forwarding, NexttowardlPassesItsDirectionAsItIs) {
  const long double just_above_one = 1.0L + LDBL_EPSILON;
  run([&] { return lib::nexttowardl(just_above_one, just_above_one); });
  const recording::Call &call = only_call_of("nexttoward");
  EXPECT_TRUE(same_bits(call.args[0], 1.0));
  EXPECT_SAME_BITS(call.long_double_arg, just_above_one);
}
#endif
#endif

}  // namespace
