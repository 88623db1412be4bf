/* SPDX-License-Identifier: MIT */
// Differential comparison of the entry points with the platform: for each
// input, the library's result bits, errno and exception flags against the
// platform function's on the argument converted to double (exactly, where
// long double is binary64), and hypotl against the model of its steps.
// Shared by the GoogleTest programs and the large-scale checker.
#pragma once

#include <math.h>

#include <algorithm>
#include <array>
#include <cfenv>
#include <climits>
#include <cstdint>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "entry_points.h"
#include "float_support.h"
#include "hypot_model.h"

namespace test {

struct RoundingMode {
  int mode;
  const char *name;
};

inline const RoundingMode kRoundingModes[] = {
    {FE_TONEAREST, "to-nearest"},
    {FE_UPWARD, "upward"},
    {FE_DOWNWARD, "downward"},
    {FE_TOWARDZERO, "toward-zero"},
};

// The differences found in one run, the first few kept for the report.
class Differences {
 public:
  static constexpr int kKept = 5;

  void check(const std::string &input, const Outcome &library, const Outcome &reference) {
    ++compared_;
    if (library == reference) return;
    if (static_cast<int>(examples_.size()) < kKept) {
      examples_.push_back(input + ": library " + describe(library) + ", reference " + describe(reference));
    }
    ++count_;
  }

  long long compared() const { return compared_; }
  long long count() const { return count_; }
  const std::vector<std::string> &examples() const { return examples_; }

 private:
  long long compared_ = 0;
  long long count_ = 0;
  std::vector<std::string> examples_;
};

using Pair = std::pair<long double, long double>;

// ---------------------------------------------------------------------------
// The functions and their inputs.

struct Unary {
  const char *name;
  long double (*library)(long double);
  double (*platform)(double);
  double range;  // random arguments are also drawn uniformly from [-range, range]
};

inline const Unary kUnary[] = {
    {"acosl", lib::acosl, acos, 1.5},    {"asinl", lib::asinl, asin, 1.5},     {"atanl", lib::atanl, atan, 1e3},
    {"ceill", lib::ceill, ceil, 1e17},   {"cosl", lib::cosl, cos, 1e4},        {"coshl", lib::coshl, cosh, 800},
    {"expl", lib::expl, exp, 800},       {"floorl", lib::floorl, floor, 1e17}, {"logl", lib::logl, log, 1e3},
    {"log10l", lib::log10l, log10, 1e3}, {"sinl", lib::sinl, sin, 1e4},        {"sinhl", lib::sinhl, sinh, 800},
    {"sqrtl", lib::sqrtl, sqrt, 1e6},    {"tanl", lib::tanl, tan, 1e4},        {"tanhl", lib::tanhl, tanh, 30},
#ifdef LDSHIM_C99_FUNCTIONS
    {"acoshl", lib::acoshl, acosh, 1e3}, {"asinhl", lib::asinhl, asinh, 1e3}, {"atanhl", lib::atanhl, atanh, 1.5},
    {"cbrtl", lib::cbrtl, cbrt, 1e6},    {"erfl", lib::erfl, erf, 6},          {"erfcl", lib::erfcl, erfc, 30},
    {"exp2l", lib::exp2l, exp2, 1100},   {"expm1l", lib::expm1l, expm1, 800},  {"lgammal", lib::lgammal, lgamma, 200},
    {"log1pl", lib::log1pl, log1p, 1e3}, {"log2l", lib::log2l, log2, 1e3},     {"logbl", lib::logbl, logb, 1e6},
    {"nearbyintl", lib::nearbyintl, nearbyint, 1e17}, {"rintl", lib::rintl, rint, 1e17},
    {"roundl", lib::roundl, round, 1e17}, {"tgammal", lib::tgammal, tgamma, 180},
    {"truncl", lib::truncl, trunc, 1e17},
#endif
};

struct Binary {
  const char *name;
  long double (*library)(long double, long double);
  double (*platform)(double, double);
  double range;
};

// For GoogleTest's parameter names.
inline void PrintTo(const Unary &f, std::ostream *os) { *os << f.name; }
inline void PrintTo(const Binary &f, std::ostream *os) { *os << f.name; }

inline const Binary kBinary[] = {
    {"atan2l", lib::atan2l, atan2, 10},
    {"fmodl", lib::fmodl, fmod, 1e6},
    {"powl", lib::powl, pow, 40},
#ifdef LDSHIM_C99_FUNCTIONS
    {"copysignl", lib::copysignl, copysign, 10},
    {"fdiml", lib::fdiml, fdim, 1e6},
    {"fmaxl", lib::fmaxl, fmax, 1e6},
    {"fminl", lib::fminl, fmin, 1e6},
    {"nextafterl", lib::nextafterl, nextafter, 10},
    {"remainderl", lib::remainderl, remainder, 1e6},
#endif
};

#ifdef LDSHIM_C99_FUNCTIONS
// The members with an integer result, called through a common type.
struct ToInteger {
  const char *name;
  long long (*library)(long double);
  long long (*platform)(double);
  double range;
};

inline const ToInteger kToInteger[] = {
    {"ilogbl", [](long double x) -> long long { return lib::ilogbl(x); },
     [](double x) -> long long { return ilogb(x); }, 1e300},
    {"lrintl", [](long double x) -> long long { return lib::lrintl(x); },
     [](double x) -> long long { return lrint(x); }, 1e10},
    {"lroundl", [](long double x) -> long long { return lib::lroundl(x); },
     [](double x) -> long long { return lround(x); }, 1e10},
    {"llrintl", [](long double x) -> long long { return lib::llrintl(x); },
     [](double x) -> long long { return llrint(x); }, 2e19},
    {"llroundl", [](long double x) -> long long { return lib::llroundl(x); },
     [](double x) -> long long { return llround(x); }, 2e19},
};

// The members that scale by a power of two given as an integer (scalblnl's
// long, scalbnl's int), called with the exponents of scalings().
struct Scaling {
  const char *name;
  long double (*library)(long double, int);
  double (*platform)(double, int);
};

inline const Scaling kScaling[] = {
    {"scalbnl", [](long double x, int n) { return lib::scalbnl(x, n); }, [](double x, int n) { return scalbn(x, n); }},
    {"scalblnl", [](long double x, int n) { return lib::scalblnl(x, n); },
     [](double x, int n) { return scalbln(x, n); }},
};

inline void PrintTo(const ToInteger &f, std::ostream *os) { *os << f.name; }
inline void PrintTo(const Scaling &f, std::ostream *os) { *os << f.name; }
#endif

// The forwarding members compared by a function of their own below
// (compare_<name>), not through a family's rows.
inline const char *const kComparedAlone[] = {
    "frexpl", "ldexpl", "modfl",
#ifdef LDSHIM_C99_FUNCTIONS
    "fmal",   "remquol", "nexttowardl", "nanl",
#endif
};

// Each forwarding member of the list that neither a family's row nor a
// comparison of its own compares with the platform, and each row or
// comparison whose name the list does not forward, with what is wrong. The
// computed members have no platform function: compare_hypotl compares
// hypotl with the model, magnitude_test fabsl with what it must give.
inline std::vector<std::string> comparison_problems() {
  std::vector<std::string> compared;
  for (const Unary &f : kUnary) compared.emplace_back(f.name);
  for (const Binary &f : kBinary) compared.emplace_back(f.name);
#ifdef LDSHIM_C99_FUNCTIONS
  for (const ToInteger &f : kToInteger) compared.emplace_back(f.name);
  for (const Scaling &f : kScaling) compared.emplace_back(f.name);
#endif
  for (const char *name : kComparedAlone) compared.emplace_back(name);
  const std::vector<std::string> forwarded = {
#define LDSHIM_COMPUTED(result, name, parameters)
#define LDSHIM_FORWARDED(result, name, platform, parameters) #name,
#include "entry_points.def"
#ifdef LDSHIM_C99_FUNCTIONS
#include "c99_entry_points.def"
#endif
#undef LDSHIM_COMPUTED
#undef LDSHIM_FORWARDED
  };
  std::vector<std::string> problems;
  for (const std::string &name : forwarded) {
    if (std::count(compared.begin(), compared.end(), name) == 0) {
      problems.push_back(name + ": forwards in the list, but no row of differential.h (kUnary, kBinary, kToInteger,"
                                " kScaling) nor a comparison of its own (kComparedAlone) compares it");
    }
  }
  for (const std::string &name : compared) {
    if (std::count(forwarded.begin(), forwarded.end(), name) == 0) {
      problems.push_back(name + ": compared in differential.h, but not a forwarding member of the list");
    } else if (std::count(compared.begin(), compared.end(), name) > 1) {
      problems.push_back(name + ": compared more than once in differential.h");
    }
  }
  return problems;
}

// Special values, then `random_count` random bit patterns and as many values
// uniform in [-range, range].
inline std::vector<long double> values(long long random_count, double range, std::uint64_t seed) {
  std::vector<long double> inputs = special_values();
  RandomValues random(seed);
  for (long long i = 0; i < random_count; ++i) {
    inputs.push_back(random.any_bits());
    inputs.push_back(random.uniform(range));
  }
  return inputs;
}

// Every pair of special values, then random pairs as for values().
inline std::vector<Pair> pairs(long long random_count, double range, std::uint64_t seed) {
  std::vector<Pair> inputs;
  const std::vector<long double> specials = special_values();
  for (long double x : specials) {
    for (long double y : specials) inputs.emplace_back(x, y);
  }
  RandomValues random(seed);
  for (long long i = 0; i < random_count; ++i) {
    inputs.emplace_back(random.any_bits(), random.any_bits());
    inputs.emplace_back(random.uniform(range), random.uniform(range));
  }
  return inputs;
}

// ldexp's exponents: the whole int range, its ends and the edges of the
// double exponent range, paired with values().
inline std::vector<std::pair<long double, int>> scalings(long long random_count, std::uint64_t seed) {
  const int edges[] = {INT_MIN, INT_MIN + 1, -2200, -1075, -1074, -1023, -1, 0, 1, 1023, 1024, 2100, INT_MAX - 1,
                       INT_MAX};
  std::vector<std::pair<long double, int>> inputs;
  RandomValues random(seed ^ 0x1de);
  std::size_t k = 0;
  for (long double x : values(random_count, 1e6, seed)) {
    inputs.emplace_back(x, edges[k++ % std::size(edges)]);
    inputs.emplace_back(x, random.any_int());
    inputs.emplace_back(x, random.int_in(-2200, 2200));
  }
  return inputs;
}

// hypotl's inputs: pairs of special values, random bit patterns, ordinary
// values, pairs near the overflow threshold, subnormal pairs and pairs of
// very different magnitude.
inline std::vector<Pair> hypot_pairs(long long random_count, std::uint64_t seed) {
  std::vector<Pair> inputs = pairs(0, 0, seed);
  RandomValues random(seed);
  for (long long i = 0; i < random_count; ++i) {
    inputs.emplace_back(random.any_bits(), random.any_bits());
    inputs.emplace_back(random.uniform(100), random.uniform(100));
    inputs.emplace_back(random.uniform(1) * LDBL_MAX, random.uniform(1) * LDBL_MAX);
    inputs.emplace_back(random.uniform(1e-300) * 1e-8L, random.uniform(1e-300) * 1e-8L);
    inputs.emplace_back(random.uniform(1e10), random.uniform(1e-10));
  }
  return inputs;
}

// ---------------------------------------------------------------------------
// The comparisons. Arguments are read through volatile inside each observed
// call, so that conversions and their flags fall inside the window.

inline std::string describe(long double x) { return hex(x); }
inline std::string describe(const Pair &p) { return hex(p.first) + ", " + hex(p.second); }
inline std::string describe(const std::pair<long double, int> &p) { return hex(p.first) + ", " + std::to_string(p.second); }
inline std::string describe(const std::string &tag) { return '"' + tag + '"'; }
using Triple = std::array<long double, 3>;
inline std::string describe(const Triple &t) { return hex(t[0]) + ", " + hex(t[1]) + ", " + hex(t[2]); }

// Whether a NaN result must have the reference's bits, or any NaN will do.
enum class NanResults { kSameBits, kAnyNan };

// For each input, observes the library's call and the reference's, both from
// the input's start state, and records whether they differ. Each call is
// given the input and the place for a second result (frexp's exponent,
// modf's integral part).
template <typename Input, typename Library, typename Reference>
void compare_each(const std::vector<Input> &inputs, Library library, Reference reference, Differences &d,
                  NanResults nans = NanResults::kSameBits) {
  for (std::size_t k = 0; k < inputs.size(); ++k) {
    const Input &input = inputs[k];
    Outcome from_library = observe([&](long double &second) { return library(input, second); }, start_state(k));
    const Outcome from_reference =
        observe([&](long double &second) { return reference(input, second); }, start_state(k));
    if (nans == NanResults::kAnyNan && std::isnan(from_library.result) && std::isnan(from_reference.result)) {
      from_library.result = from_reference.result;
    }
    d.check(describe(input), from_library, from_reference);
  }
}

inline void compare(const Unary &f, const std::vector<long double> &inputs, Differences &d) {
  compare_each(
      inputs,
      [&](long double x, long double &) {
        volatile long double arg = x;
        return f.library(arg);
      },
      [&](long double x, long double &) {
        volatile long double arg = x;
        return static_cast<long double>(f.platform(static_cast<double>(arg)));
      },
      d);
}

inline void compare(const Binary &f, const std::vector<Pair> &inputs, Differences &d) {
  compare_each(
      inputs,
      [&](const Pair &p, long double &) {
        volatile long double a = p.first, b = p.second;
        return f.library(a, b);
      },
      [&](const Pair &p, long double &) {
        volatile long double a = p.first, b = p.second;
        return static_cast<long double>(f.platform(static_cast<double>(a), static_cast<double>(b)));
      },
      d);
}

inline void compare_frexpl(const std::vector<long double> &inputs, Differences &d) {
  compare_each(
      inputs,
      [](long double x, long double &exponent_out) {
        volatile long double arg = x;
        int exponent = INT_MIN;
        const long double r = lib::frexpl(arg, &exponent);
        exponent_out = exponent;
        return r;
      },
      [](long double x, long double &exponent_out) {
        volatile long double arg = x;
        int exponent = INT_MIN;
        const long double r = frexp(static_cast<double>(arg), &exponent);
        exponent_out = exponent;
        return r;
      },
      d);
}

inline void compare_ldexpl(const std::vector<std::pair<long double, int>> &inputs, Differences &d) {
  compare_each(
      inputs,
      [](const std::pair<long double, int> &p, long double &) {
        volatile long double arg = p.first;
        return lib::ldexpl(arg, p.second);
      },
      [](const std::pair<long double, int> &p, long double &) {
        volatile long double arg = p.first;
        return static_cast<long double>(ldexp(static_cast<double>(arg), p.second));
      },
      d);
}

inline void compare_modfl(const std::vector<long double> &inputs, Differences &d) {
  compare_each(
      inputs,
      [](long double x, long double &integral_out) {
        volatile long double arg = x;
        return lib::modfl(arg, &integral_out);
      },
      [](long double x, long double &integral_out) {
        volatile long double arg = x;
        double integral = 0;
        const long double r = modf(static_cast<double>(arg), &integral);
        integral_out = integral;
        return r;
      },
      d);
}

#ifdef LDSHIM_C99_FUNCTIONS
// fmal's inputs: triples of special values (every third of the pairs, so
// that each special value meets each other), random bit patterns, values
// uniform in [-range, range], and products that nearly cancel the addend,
// where a second rounding would show.
inline std::vector<Triple> triples(long long random_count, double range, std::uint64_t seed) {
  std::vector<Triple> inputs;
  const std::vector<long double> specials = special_values();
  std::size_t k = 0;
  for (long double x : specials) {
    for (long double y : specials) inputs.push_back({x, y, specials[k++ % specials.size()]});
  }
  RandomValues random(seed);
  for (long long i = 0; i < random_count; ++i) {
    inputs.push_back({random.any_bits(), random.any_bits(), random.any_bits()});
    inputs.push_back({random.uniform(range), random.uniform(range), random.uniform(range)});
    const long double x = random.uniform(range), y = random.uniform(range);
    inputs.push_back({x, y, -static_cast<long double>(static_cast<double>(x) * static_cast<double>(y))});
  }
  return inputs;
}

// nanl's tags: empty, decimal, hexadecimal, octal, too long for the
// payload, and not a number at all.
inline const std::vector<std::string> kNanTags = {"",   "0",        "1",   "7",    "123456789", "0x7",
                                                   "0xdeadbeef", "017", "0xfffffffffffffffff", "junk", "-1", "1x"};

// An integer result as Outcome holds it: its high half as the result, its
// low half as the second result, both exactly.
inline long double split(long long value, long double &low_half) {
  low_half = static_cast<long double>(static_cast<std::uint32_t>(value));
  return static_cast<long double>(value >> 32);
}

inline void compare(const ToInteger &f, const std::vector<long double> &inputs, Differences &d) {
  compare_each(
      inputs,
      [&](long double x, long double &low_half) {
        volatile long double arg = x;
        return split(f.library(arg), low_half);
      },
      [&](long double x, long double &low_half) {
        volatile long double arg = x;
        return split(f.platform(static_cast<double>(arg)), low_half);
      },
      d);
}

inline void compare(const Scaling &f, const std::vector<std::pair<long double, int>> &inputs, Differences &d) {
  compare_each(
      inputs,
      [&](const std::pair<long double, int> &p, long double &) {
        volatile long double arg = p.first;
        return f.library(arg, p.second);
      },
      [&](const std::pair<long double, int> &p, long double &) {
        volatile long double arg = p.first;
        return static_cast<long double>(f.platform(static_cast<double>(arg), p.second));
      },
      d);
}

inline void compare_fmal(const std::vector<Triple> &inputs, Differences &d) {
  compare_each(
      inputs,
      [](const Triple &t, long double &) {
        volatile long double x = t[0], y = t[1], z = t[2];
        return lib::fmal(x, y, z);
      },
      [](const Triple &t, long double &) {
        volatile long double x = t[0], y = t[1], z = t[2];
        return static_cast<long double>(fma(static_cast<double>(x), static_cast<double>(y), static_cast<double>(z)));
      },
      d);
}

// remquol's quotient is the second result.
inline void compare_remquol(const std::vector<Pair> &inputs, Differences &d) {
  compare_each(
      inputs,
      [](const Pair &p, long double &quotient_out) {
        volatile long double x = p.first, y = p.second;
        int quotient = INT_MIN;
        const long double r = lib::remquol(x, y, &quotient);
        quotient_out = quotient;
        return r;
      },
      [](const Pair &p, long double &quotient_out) {
        volatile long double x = p.first, y = p.second;
        int quotient = INT_MIN;
        const long double r = remquo(static_cast<double>(x), static_cast<double>(y), &quotient);
        quotient_out = quotient;
        return r;
      },
      d);
}

// nexttowardl's platform function: nextafter where long double is binary64,
// else nexttoward with the direction as it is (not rounded to double).
inline double platform_nexttoward(double x, long double y) {
  if constexpr (kLongDoubleIsBinary64) {
    return nextafter(x, static_cast<double>(y));
  } else {
    return nexttoward(x, y);
  }
}

inline void compare_nexttowardl(const std::vector<Pair> &inputs, Differences &d) {
  compare_each(
      inputs,
      [](const Pair &p, long double &) {
        volatile long double x = p.first, y = p.second;
        return lib::nexttowardl(x, y);
      },
      [](const Pair &p, long double &) {
        volatile long double x = p.first, y = p.second;
        return static_cast<long double>(platform_nexttoward(static_cast<double>(x), y));
      },
      d);
}

inline void compare_nanl(const std::vector<std::string> &tags, Differences &d) {
  compare_each(
      tags, [](const std::string &tag, long double &) { return lib::nanl(tag.c_str()); },
      [](const std::string &tag, long double &) { return static_cast<long double>(nan(tag.c_str())); }, d);
}
#endif

// Whether x is a signalling NaN. In binary64 the top fraction bit (bit 51,
// the second byte from the top) tells, in the platform's encoding; in the x87
// format a quiet NaN has bit 62 set, after the explicit integer bit (the top
// mantissa byte).
inline bool is_signalling_nan(long double x) {
  if (!std::isnan(x)) return false;
  const Bytes b = bytes_of(x);
  if constexpr (kLongDoubleIsBinary64) {
    const bool top_fraction_bit = (b[std::endian::native == std::endian::big ? 1 : 6] & 0x08) != 0;
    return top_fraction_bit != top_fraction_bit_means_quiet();
  } else {
    return (b[7] & 0x40) == 0;
  }
}

inline Outcome hypotl_outcome(long double x, long double y, const State &start = kStartStates[0]) {
  return observe(
      [&](long double &) {
        volatile long double a = x, b = y;
        return lib::hypotl(a, b);
      },
      start);
}

inline Outcome model_hypot_outcome(long double x, long double y, long double scale_above = kModelScaleAbove,
                                   const State &start = kStartStates[0]) {
  return observe(
      [&](long double &) {
        volatile long double a = x, b = y;
        return model_hypot(a, b, scale_above);
      },
      start);
}

// hypotl against the model: the same bits (any NaN for any NaN), the same
// flags and errno, from varied start states.
inline void compare_hypotl(const std::vector<Pair> &inputs, Differences &d) {
  compare_each(
      inputs,
      [](const Pair &p, long double &) {
        volatile long double a = p.first, b = p.second;
        return lib::hypotl(a, b);
      },
      [](const Pair &p, long double &) {
        volatile long double a = p.first, b = p.second;
        return model_hypot(a, b, kModelScaleAbove);
      },
      d, NanResults::kAnyNan);
}

}  // namespace test
