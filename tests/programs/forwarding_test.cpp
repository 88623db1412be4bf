// SPDX-License-Identifier: MIT
// Each forwarding entry point, run against the recording stand-in for the
// platform's math library: exactly one call, of the right function, with the
// caller's arguments in order and unchanged, and the platform's result, errno
// and exception flags handed back untouched.
#include <gtest/gtest.h>

#include <cerrno>
#include <cfenv>
#include <cfloat>
#include <climits>
#include <cstring>
#include <string>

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

// nexttowardl's platform function (why: docs/behaviour.md).
constexpr const char *kNexttowardPlatform = test::kLongDoubleIsBinary64 ? "nextafter" : "nexttoward";

const Forwarded kForwarded[] = {
    {"acosl", "acos", 1, [] { return lib::acosl(kX); }},
    {"asinl", "asin", 1, [] { return lib::asinl(kX); }},
    {"atanl", "atan", 1, [] { return lib::atanl(kX); }},
    {"atan2l", "atan2", 2, [] { return lib::atan2l(kX, kY); }},
    {"ceill", "ceil", 1, [] { return lib::ceill(kX); }},
    {"cosl", "cos", 1, [] { return lib::cosl(kX); }},
    {"coshl", "cosh", 1, [] { return lib::coshl(kX); }},
    {"expl", "exp", 1, [] { return lib::expl(kX); }},
    {"floorl", "floor", 1, [] { return lib::floorl(kX); }},
    {"fmodl", "fmod", 2, [] { return lib::fmodl(kX, kY); }},
    {"ldexpl", "ldexp", 1, [] { return lib::ldexpl(kX, kExponent); }, kExponent},
    {"logl", "log", 1, [] { return lib::logl(kX); }},
    {"log10l", "log10", 1, [] { return lib::log10l(kX); }},
    {"powl", "pow", 2, [] { return lib::powl(kX, kY); }},
    {"sinl", "sin", 1, [] { return lib::sinl(kX); }},
    {"sinhl", "sinh", 1, [] { return lib::sinhl(kX); }},
    {"sqrtl", "sqrt", 1, [] { return lib::sqrtl(kX); }},
    {"tanl", "tan", 1, [] { return lib::tanl(kX); }},
    {"tanhl", "tanh", 1, [] { return lib::tanhl(kX); }},
#ifdef LDSHIM_C99_FUNCTIONS
    // Integer results come back as the stand-in's value, converted here.
    {"acoshl", "acosh", 1, [] { return lib::acoshl(kX); }},
    {"asinhl", "asinh", 1, [] { return lib::asinhl(kX); }},
    {"atanhl", "atanh", 1, [] { return lib::atanhl(kX); }},
    {"cbrtl", "cbrt", 1, [] { return lib::cbrtl(kX); }},
    {"copysignl", "copysign", 2, [] { return lib::copysignl(kX, kY); }},
    {"erfl", "erf", 1, [] { return lib::erfl(kX); }},
    {"erfcl", "erfc", 1, [] { return lib::erfcl(kX); }},
    {"exp2l", "exp2", 1, [] { return lib::exp2l(kX); }},
    {"expm1l", "expm1", 1, [] { return lib::expm1l(kX); }},
    {"fdiml", "fdim", 2, [] { return lib::fdiml(kX, kY); }},
    {"fmal", "fma", 3, [] { return lib::fmal(kX, kY, kZ); }},
    {"fmaxl", "fmax", 2, [] { return lib::fmaxl(kX, kY); }},
    {"fminl", "fmin", 2, [] { return lib::fminl(kX, kY); }},
    {"ilogbl", "ilogb", 1, [] { return static_cast<long double>(lib::ilogbl(kX)); }},
    {"lgammal", "lgamma", 1, [] { return lib::lgammal(kX); }},
    {"llrintl", "llrint", 1, [] { return static_cast<long double>(lib::llrintl(kX)); }},
    {"llroundl", "llround", 1, [] { return static_cast<long double>(lib::llroundl(kX)); }},
    {"log1pl", "log1p", 1, [] { return lib::log1pl(kX); }},
    {"log2l", "log2", 1, [] { return lib::log2l(kX); }},
    {"logbl", "logb", 1, [] { return lib::logbl(kX); }},
    {"lrintl", "lrint", 1, [] { return static_cast<long double>(lib::lrintl(kX)); }},
    {"lroundl", "lround", 1, [] { return static_cast<long double>(lib::lroundl(kX)); }},
    {"nearbyintl", "nearbyint", 1, [] { return lib::nearbyintl(kX); }},
    {"nextafterl", "nextafter", 2, [] { return lib::nextafterl(kX, kY); }},
    {"nexttowardl", kNexttowardPlatform, 2, [] { return lib::nexttowardl(kX, kY); }},
    {"remainderl", "remainder", 2, [] { return lib::remainderl(kX, kY); }},
    {"rintl", "rint", 1, [] { return lib::rintl(kX); }},
    {"roundl", "round", 1, [] { return lib::roundl(kX); }},
    {"scalblnl", "scalbln", 1, [] { return lib::scalblnl(kX, kLongExponent); }, kLongExponent},
    {"scalbnl", "scalbn", 1, [] { return lib::scalbnl(kX, kExponent); }, kExponent},
    {"tgammal", "tgamma", 1, [] { return lib::tgammal(kX); }},
    {"truncl", "trunc", 1, [] { return lib::truncl(kX); }},
#endif
};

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
  const Effects effects = run([] { return lib::hypotl(3, 4); }, test::kStartStates[3]);
  const recording::Call &call = only_call_of("sqrt");
  // The stand-in's sqrt result, scaled by |3| + |4|.
  EXPECT_SAME_BITS(effects.result, 7 * static_cast<long double>(recording_signature("sqrt")->result));
  // hypotl's own arithmetic may add inexact; the stand-in raised underflow,
  // and the flags and errno the call started with stay.
  EXPECT_EQ(effects.flags & ~FE_INEXACT, (effects.start.flags | FE_UNDERFLOW) & ~FE_INEXACT);
  EXPECT_EQ(effects.errno_value, recording_signature("sqrt")->errno_value);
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
