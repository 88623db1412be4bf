// The entry points against the real platform math library: the worked
// examples, domain errors, and bit-for-bit equality with the platform
// function (for the argument rounded to double, where long double is wider)
// over special and random values, including errno and exception flags.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <math.h>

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

TEST(ExponentFunctionsMatchPlatform, Ldexpl) {
  test::Differences d;
  test::compare_ldexpl(test::scalings(kRandomCount, 0x5eed0004), d);
  expect_no_differences("ldexpl", d);
}

TEST(ExponentFunctionsMatchPlatform, Modfl) {
  test::Differences d;
  test::compare_modfl(test::values(kRandomCount, 1e6, 0x5eed0005), d);
  expect_no_differences("modfl", d);
}

}  // namespace
