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
#include <string_view>
#include <utility>
#include <vector>

#include "comparison_rows.h"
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

// The interesting range of each row's random arguments, which the lists
// cannot give: they are also drawn uniformly from [-range, range].
inline const std::pair<const char *, double> kRanges[] = {
    {"acosl", 1.5},       {"asinl", 1.5},     {"atanl", 1e3},      {"ceill", 1e17},     {"cosl", 1e4},
    {"coshl", 800},       {"expl", 800},      {"floorl", 1e17},    {"logl", 1e3},       {"log10l", 1e3},
    {"sinl", 1e4},        {"sinhl", 800},     {"sqrtl", 1e6},      {"tanl", 1e4},       {"tanhl", 30},
    {"atan2l", 10},       {"fmodl", 1e6},     {"powl", 40},
#ifdef LDSHIM_C99_FUNCTIONS
    {"acoshl", 1e3},      {"asinhl", 1e3},    {"atanhl", 1.5},     {"cbrtl", 1e6},      {"erfl", 6},
    {"erfcl", 30},        {"exp2l", 1100},    {"expm1l", 800},     {"lgammal", 200},    {"log1pl", 1e3},
    {"log2l", 1e3},       {"logbl", 1e6},     {"nearbyintl", 1e17}, {"rintl", 1e17},    {"roundl", 1e17},
    {"tgammal", 180},     {"truncl", 1e17},
    {"copysignl", 10},    {"fdiml", 1e6},     {"fmaxl", 1e6},      {"fminl", 1e6},      {"nextafterl", 10},
    {"remainderl", 1e6},
    {"ilogbl", 1e300},    {"lrintl", 1e10},   {"lroundl", 1e10},   {"llrintl", 2e19},   {"llroundl", 2e19},
#endif
};

// The range of the named row's random arguments; NaN, which
// comparison_problems() reports, for a name kRanges lacks.
inline double range_of(const char *name) {
  for (const auto &[row, range] : kRanges) {
    if (std::string_view(row) == name) return range;
  }
  return NAN;
}

// The rows come from the lists (comparison_rows.h): each forwarding member in
// the family its prototype belongs to.
struct Unary {
  const char *name;
  long double (*library)(long double);
  double (*platform)(double);
  double range;
};

inline const std::vector<Unary> kUnary = {
#define ROW(name, platform) {#name, lib::name, platform, range_of(#name)},
    LDSHIM_UNARY_ROWS(ROW)
#undef ROW
};

struct Binary {
  const char *name;
  long double (*library)(long double, long double);
  double (*platform)(double, double);
  double range;
};

inline const std::vector<Binary> kBinary = {
#define ROW(name, platform) {#name, lib::name, platform, range_of(#name)},
    LDSHIM_BINARY_ROWS(ROW)
#undef ROW
};

// The members with an integer result, called through a common type.
struct ToInteger {
  const char *name;
  long long (*library)(long double);
  long long (*platform)(double);
  double range;
};

inline const std::vector<ToInteger> kToInteger = {
#define ROW(name, platform)                                                                                  \
  {#name, [](long double x) -> long long { return lib::name(x); }, [](double x) -> long long { return platform(x); }, \
   range_of(#name)},
    LDSHIM_TO_INTEGER_ROWS(ROW)
#undef ROW
};

// The members that scale by a power of two given as an integer (ldexpl's
// and scalbnl's int, scalblnl's long), called with the exponents of
// scalings().
struct Scaling {
  const char *name;
  long double (*library)(long double, int);
  double (*platform)(double, int);
};

inline const std::vector<Scaling> kScaling = {
#define ROW(name, platform) \
  {#name, [](long double x, int n) { return lib::name(x, n); }, [](double x, int n) { return platform(x, n); }},
    LDSHIM_SCALING_ROWS(ROW)
#undef ROW
};

// For GoogleTest's parameter names.
inline void PrintTo(const Unary &f, std::ostream *os) { *os << f.name; }
inline void PrintTo(const Binary &f, std::ostream *os) { *os << f.name; }
inline void PrintTo(const ToInteger &f, std::ostream *os) { *os << f.name; }
inline void PrintTo(const Scaling &f, std::ostream *os) { *os << f.name; }

// The forwarding members no family's row can call (they take a pointer or
// three arguments, or nexttowardl, whose platform function depends on the
// format), each compared by a function of its own below, compare_<name>.
inline const char *const kComparedAlone[] = {
#define ROW(name, platform) #name,
    LDSHIM_COMPARED_ALONE_ROWS(ROW)
#undef ROW
};

// Each row without a range, and each range that names no row.
inline std::vector<std::string> comparison_problems() {
  std::vector<std::string> rows, problems;
  for (const Unary &f : kUnary) rows.emplace_back(f.name);
  for (const Binary &f : kBinary) rows.emplace_back(f.name);
  for (const ToInteger &f : kToInteger) rows.emplace_back(f.name);
  for (const std::string &name : rows) {
    if (std::isnan(range_of(name.c_str()))) {
      problems.push_back(name + ": a row of differential.h, but kRanges gives no range for its random arguments");
    }
  }
  for (const auto &[name, range] : kRanges) {
    if (std::count(rows.begin(), rows.end(), name) == 0) {
      problems.push_back(std::string(name) + ": in kRanges, but no row of differential.h (no forwarding member of"
                                             " the lists whose prototype a family takes)");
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
