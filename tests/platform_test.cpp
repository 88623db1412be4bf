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
#include "long_double_assertions.h"

namespace {

using test::Outcome;

// ---------------------------------------------------------------------------
// The program really reaches the library, not a long-double function of the
// platform's or a header's renaming of it.

const char *const kEntryPoints[] = {
    "fabsl", "acosl", "asinl", "atanl", "atan2l", "ceill",  "cosl",   "coshl",
    "expl",  "floorl", "fmodl", "frexpl", "sqrtl", "hypotl", "ldexpl", "logl",
    "log10l", "modfl", "powl",  "sinl",  "sinhl", "tanl",   "tanhl",
};

TEST(Linkage, EveryEntryPointResolvesToTheLibrary) {
  for (const char *name : kEntryPoints) {
    void *address = dlsym(RTLD_DEFAULT, name);
    ASSERT_NE(address, nullptr) << name;
    Dl_info info{};
    ASSERT_NE(dladdr(address, &info), 0) << name;
    EXPECT_NE(std::strstr(info.dli_fname, "libldshim"), nullptr) << name << " resolves to " << info.dli_fname;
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
  const Outcome acos_lib = test::observe([](long double &) { return lib::acosl(2); });
  const Outcome acos_platform = test::observe([](long double &) { return static_cast<long double>(acos(2.0)); });
  EXPECT_TRUE(acos_lib == acos_platform) << test::describe(acos_lib) << " vs " << test::describe(acos_platform);
  EXPECT_EQ(acos_lib.errno_value, EDOM);
  EXPECT_TRUE(acos_lib.flags & FE_INVALID);

  const Outcome log_lib = test::observe([](long double &) { return lib::logl(-1); });
  const Outcome log_platform = test::observe([](long double &) { return static_cast<long double>(log(-1.0)); });
  EXPECT_TRUE(log_lib == log_platform) << test::describe(log_lib) << " vs " << test::describe(log_platform);
  EXPECT_EQ(log_lib.errno_value, EDOM);
  EXPECT_TRUE(log_lib.flags & FE_INVALID);
}

// ---------------------------------------------------------------------------
// Bit-for-bit equality with the platform over many inputs.

constexpr int kRandomCount = 3000;

// Compares one call of the library with one of the platform and reports the
// first few differences of a run.
class Comparison {
 public:
  explicit Comparison(std::string function) : function_(std::move(function)) {}
  ~Comparison() {
    if (mismatches_ > 0) ADD_FAILURE() << function_ << ": " << mismatches_ << " of " << count_ << " inputs differ";
  }
  Comparison(const Comparison &) = delete;
  Comparison &operator=(const Comparison &) = delete;

  void check(const std::string &input, const Outcome &library, const Outcome &platform) {
    ++count_;
    if (library == platform) return;
    if (++mismatches_ <= 5) {
      ADD_FAILURE() << function_ << "(" << input << "): library " << test::describe(library) << ", platform "
                    << test::describe(platform);
    }
  }

 private:
  std::string function_;
  int count_ = 0;
  int mismatches_ = 0;
};

struct Unary {
  const char *name;
  long double (*library)(long double);
  double (*platform)(double);
  double range;  // random arguments are also drawn uniformly from [-range, range]
};

const Unary kUnary[] = {
    {"acosl", lib::acosl, acos, 1.5},    {"asinl", lib::asinl, asin, 1.5},   {"atanl", lib::atanl, atan, 1e3},
    {"ceill", lib::ceill, ceil, 1e17},   {"cosl", lib::cosl, cos, 1e4},      {"coshl", lib::coshl, cosh, 800},
    {"expl", lib::expl, exp, 800},       {"floorl", lib::floorl, floor, 1e17}, {"logl", lib::logl, log, 1e3},
    {"log10l", lib::log10l, log10, 1e3}, {"sinl", lib::sinl, sin, 1e4},      {"sinhl", lib::sinhl, sinh, 800},
    {"sqrtl", lib::sqrtl, sqrt, 1e6},    {"tanl", lib::tanl, tan, 1e4},      {"tanhl", lib::tanhl, tanh, 30},
};

void PrintTo(const Unary &f, std::ostream *os) { *os << f.name; }

Outcome unary_library(const Unary &f, long double x) {
  return test::observe([&](long double &) {
    volatile long double arg = x;
    return f.library(arg);
  });
}

Outcome unary_platform(const Unary &f, long double x) {
  return test::observe([&](long double &) {
    volatile long double arg = x;
    return static_cast<long double>(f.platform(static_cast<double>(arg)));
  });
}

class UnaryMatchesPlatform : public ::testing::TestWithParam<Unary> {};

TEST_P(UnaryMatchesPlatform, OnSpecialAndRandomValues) {
  const Unary &f = GetParam();
  Comparison comparison(f.name);
  std::vector<long double> inputs = test::special_values();
  test::RandomValues random(0x5eed0001);
  for (int i = 0; i < kRandomCount; ++i) {
    inputs.push_back(random.any_bits());
    inputs.push_back(random.uniform(f.range));
  }
  for (long double x : inputs) comparison.check(test::hex(x), unary_library(f, x), unary_platform(f, x));
}

INSTANTIATE_TEST_SUITE_P(EntryPoints, UnaryMatchesPlatform, ::testing::ValuesIn(kUnary),
                         [](const auto &info) { return std::string(info.param.name); });

struct Binary {
  const char *name;
  long double (*library)(long double, long double);
  double (*platform)(double, double);
  double range;
};

const Binary kBinary[] = {
    {"atan2l", lib::atan2l, atan2, 10},
    {"fmodl", lib::fmodl, fmod, 1e6},
    {"powl", lib::powl, pow, 40},
};

void PrintTo(const Binary &f, std::ostream *os) { *os << f.name; }

class BinaryMatchesPlatform : public ::testing::TestWithParam<Binary> {};

TEST_P(BinaryMatchesPlatform, OnSpecialAndRandomPairs) {
  const Binary &f = GetParam();
  Comparison comparison(f.name);
  std::vector<std::pair<long double, long double>> inputs;
  const std::vector<long double> specials = test::special_values();
  for (long double x : specials) {
    for (long double y : specials) inputs.emplace_back(x, y);
  }
  test::RandomValues random(0x5eed0002);
  for (int i = 0; i < kRandomCount; ++i) {
    inputs.emplace_back(random.any_bits(), random.any_bits());
    inputs.emplace_back(random.uniform(f.range), random.uniform(f.range));
  }
  for (const auto &[x, y] : inputs) {
    const Outcome library = test::observe([&](long double &) {
      volatile long double a = x, b = y;
      return f.library(a, b);
    });
    const Outcome platform = test::observe([&](long double &) {
      volatile long double a = x, b = y;
      return static_cast<long double>(f.platform(static_cast<double>(a), static_cast<double>(b)));
    });
    comparison.check(test::hex(x) + ", " + test::hex(y), library, platform);
  }
}

INSTANTIATE_TEST_SUITE_P(EntryPoints, BinaryMatchesPlatform, ::testing::ValuesIn(kBinary),
                         [](const auto &info) { return std::string(info.param.name); });

std::vector<long double> special_and_random_values(std::uint64_t seed) {
  std::vector<long double> inputs = test::special_values();
  test::RandomValues random(seed);
  for (int i = 0; i < kRandomCount; ++i) {
    inputs.push_back(random.any_bits());
    inputs.push_back(random.uniform(1e6));
  }
  return inputs;
}

TEST(ExponentFunctionsMatchPlatform, Frexpl) {
  Comparison comparison("frexpl");
  for (long double x : special_and_random_values(0x5eed0003)) {
    const Outcome library = test::observe([&](long double &exponent_out) {
      volatile long double arg = x;
      int exponent = INT_MIN;
      const long double r = lib::frexpl(arg, &exponent);
      exponent_out = exponent;
      return r;
    });
    const Outcome platform = test::observe([&](long double &exponent_out) {
      volatile long double arg = x;
      int exponent = INT_MIN;
      const long double r = frexp(static_cast<double>(arg), &exponent);
      exponent_out = exponent;
      return r;
    });
    comparison.check(test::hex(x), library, platform);
  }
}

TEST(ExponentFunctionsMatchPlatform, Ldexpl) {
  Comparison comparison("ldexpl");
  const int special_exponents[] = {INT_MIN, INT_MIN + 1, -2200, -1075, -1074, -1023, -1, 0,
                                   1,       1023,        1024,  2100,  INT_MAX - 1, INT_MAX};
  test::RandomValues random(0x5eed0004);
  for (long double x : special_and_random_values(0x5eed0005)) {
    std::vector<int> exponents(std::begin(special_exponents), std::end(special_exponents));
    exponents.push_back(random.any_int());
    exponents.push_back(random.int_in(-2200, 2200));
    for (int n : exponents) {
      const Outcome library = test::observe([&](long double &) {
        volatile long double arg = x;
        return lib::ldexpl(arg, n);
      });
      const Outcome platform = test::observe([&](long double &) {
        volatile long double arg = x;
        return static_cast<long double>(ldexp(static_cast<double>(arg), n));
      });
      comparison.check(test::hex(x) + ", " + std::to_string(n), library, platform);
    }
  }
}

TEST(ExponentFunctionsMatchPlatform, Modfl) {
  Comparison comparison("modfl");
  for (long double x : special_and_random_values(0x5eed0006)) {
    const Outcome library = test::observe([&](long double &integral_out) {
      volatile long double arg = x;
      return lib::modfl(arg, &integral_out);
    });
    const Outcome platform = test::observe([&](long double &integral_out) {
      volatile long double arg = x;
      double integral = 0;
      const long double r = modf(static_cast<double>(arg), &integral);
      integral_out = integral;
      return r;
    });
    comparison.check(test::hex(x), library, platform);
  }
}

}  // namespace
