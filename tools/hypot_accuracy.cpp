// SPDX-License-Identifier: MIT
// Accuracy of hypotl against MPFR's correctly rounded hypotenuse, side by
// side with the platform's hypot, in binary64 (the target's long double).
// A measuring tool, not a test: it prints two Markdown tables, the errors
// and hypotl's worst input of each kind, and always succeeds. The inputs
// are drawn in chunks, each from its own seed, and the chunks run on all
// cores; the tables do not depend on the number of cores.
//
//   hypot_accuracy [--count N] [--rounding MODE]
//     N inputs per kind (default 1000000); MODE, the rounding mode that
//     hypotl and hypot run in: nearest (the default), upward, downward or
//     towardzero. The inputs are drawn, and MPFR measures, the same in every
//     mode; "correctly rounded" is the exact hypotenuse rounded in MODE.
#include <fenv.h>
#include <math.h>
#include <mpfr.h>

#include <algorithm>
#include <atomic>
#include <cfloat>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "entry_points.h"

static_assert(LDBL_MANT_DIG == DBL_MANT_DIG, "build this tool with binary64 long double (the binary64 preset)");

namespace {

// The rounding mode the functions measured run in, and MPFR's name for it.
struct Rounding {
  const char *name;
  int mode;
  mpfr_rnd_t mpfr;
};
constexpr Rounding kRoundings[] = {{"nearest", FE_TONEAREST, MPFR_RNDN},
                                   {"upward", FE_UPWARD, MPFR_RNDU},
                                   {"downward", FE_DOWNWARD, MPFR_RNDD},
                                   {"towardzero", FE_TOWARDZERO, MPFR_RNDZ}};
Rounding rounding = kRoundings[0];

// An input and what came of it.
struct Input {
  double x = 0, y = 0, result = 0, correctly_rounded = 0;
};

// Error statistics of one function over one kind of input, with the input
// of the largest error (the first such, in the order drawn).
struct Errors {
  double max_ulps = 0;
  double sum_ulps = 0;
  long long not_correctly_rounded = 0;
  long long count = 0;
  Input worst;

  void add(double ulps, const Input &input) {
    merge({ulps, ulps, std::memcmp(&input.result, &input.correctly_rounded, sizeof input.result) != 0, 1, input});
  }

  void merge(const Errors &part) {
    if (part.max_ulps > max_ulps) {
      max_ulps = part.max_ulps;
      worst = part.worst;
    }
    sum_ulps += part.sum_ulps;
    not_correctly_rounded += part.not_correctly_rounded;
    count += part.count;
  }
};

class Measure {
 public:
  Measure() {
    mpfr_inits2(256, exact_, error_, ulp_, static_cast<mpfr_ptr>(nullptr));
  }
  ~Measure() { mpfr_clears(exact_, error_, ulp_, static_cast<mpfr_ptr>(nullptr)); }
  Measure(const Measure &) = delete;
  Measure &operator=(const Measure &) = delete;

  // Sets up the exact hypotenuse of x and y; false if it is out of range.
  bool set(double x, double y) {
    mpfr_t a, b;
    mpfr_init2(a, 53);
    mpfr_init2(b, 53);
    mpfr_set_d(a, x, MPFR_RNDN);
    mpfr_set_d(b, y, MPFR_RNDN);
    mpfr_hypot(exact_, a, b, MPFR_RNDN);  // 256 bits: error far below an ulp of binary64
    mpfr_clears(a, b, static_cast<mpfr_ptr>(nullptr));
    if (!(mpfr_get_d(exact_, MPFR_RNDN) <= DBL_MAX)) return false;
    correctly_rounded_ = mpfr_get_d(exact_, rounding.mpfr);
    // An ulp of binary64 at the exact value, subnormals included.
    const long exponent = mpfr_zero_p(exact_) ? DBL_MIN_EXP : mpfr_get_exp(exact_);
    mpfr_set_ui_2exp(ulp_, 1, (exponent > DBL_MIN_EXP ? exponent : DBL_MIN_EXP) - DBL_MANT_DIG, MPFR_RNDN);
    return true;
  }

  void add(double x, double y, double result, Errors &errors) {
    mpfr_set_d(error_, result, MPFR_RNDN);
    mpfr_sub(error_, error_, exact_, MPFR_RNDN);
    mpfr_abs(error_, error_, MPFR_RNDN);
    mpfr_div(error_, error_, ulp_, MPFR_RNDN);
    errors.add(mpfr_get_d(error_, MPFR_RNDU), {x, y, result, correctly_rounded_});
  }

 private:
  mpfr_t exact_, error_, ulp_;
  double correctly_rounded_ = 0;
};

struct Kind {
  const char *name;
  std::function<std::pair<double, double>(std::mt19937_64 &)> draw;
};

double uniform(std::mt19937_64 &g, double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(g); }
double random_sign(std::mt19937_64 &g) { return g() & 1 ? -1 : 1; }
double signed_power_of_two(std::mt19937_64 &g, double lo, double hi) {
  return random_sign(g) * exp2(uniform(g, lo, hi));
}

// The smallest ratio of nearly equal arguments. From there to 1 the bound on
// the steps is largest (docs/hypotl-accuracy.md): x/s and its square lie
// just above a power of two, and the sum of the squares just above 1/2.
constexpr double kNearlyEqual = 0.8;

// Pairs built for the roundings of the steps to err upward and carry the
// result across a power of two: by the bound (docs/hypotl-accuracy.md) only
// there can the error exceed 2.84 ulps, and only for x/s below 0.8 can it
// exceed 3. The errors are first-order estimates from exact remainders (fma
// gives the error of a product, two sums that of a sum); MPFR measures the
// result.
class Upward {
 public:
  // Of kCandidates quotients and the pairs near them, the one whose
  // estimated error is largest (if none fits, (1, 0), whose error is 0).
  static std::pair<double, double> draw(std::mt19937_64 &g) {
    double best = -1, best_x = 1, best_y = 0;
    for (int i = 0; i < kCandidates; ++i) {
      // q2 = x/s and q1 = y/s as the steps round them (x >= y); q1 within 3
      // of its ulps of 1 - q2, as x/s + y/s = (x + y)/s is within an ulp of 1.
      const double q2 = uniform(g, 0.5, 0.8);
      const double q1 = (1 - q2) + static_cast<double>(static_cast<int>(g() % 7) - 3) * ulp(1 - q2);
      const Later later(q1, q2);
      if (later.error < kLaterAtLeast) continue;
      // s = 1/r, give or take 3 ulps: s*r lies within about 4 ulps of 1.
      for (int j = -3; j <= 3; ++j) {
        const double s = 1 / later.r + j * 0x1p-52;
        const double x_low = s * (q2 - ulp(q2) / 2);  // x/s about the lowest value that rounds to q2
        for (double x : {nextafter(x_low, 0.0), x_low, nextafter(x_low, 2.0)}) {
          if (x / s != q2) continue;
          const double y0 = s - x, y_ulp = ulp(y0);
          for (double y : {y0 - 2 * y_ulp, y0 - y_ulp, y0, y0 + y_ulp, y0 + 2 * y_ulp}) {
            if (x + y != s || y / s != q1) continue;
            const double error = later.result_error(x, y, s);
            if (error > best) {
              best = error;
              best_x = x;
              best_y = y;
            }
          }
        }
      }
    }
    const int exponent = static_cast<int>(g() % 201) - 100;
    return std::pair{random_sign(g) * ldexp(best_x, exponent), random_sign(g) * ldexp(best_y, exponent)};
  }

 private:
  static constexpr int kCandidates = 100;
  // Quotients whose later roundings add less than this upward (relative, in
  // units of 2^-53; at most about 1.5) are not worth completing.
  static constexpr double kLaterAtLeast = 1;

  // An ulp of v's binade.
  static double ulp(double v) {
    int exponent;
    frexp(v, &exponent);
    return ldexp(1, exponent - DBL_MANT_DIG);
  }

  // The roundings after the quotients: the squares, their sum, its root.
  struct Later {
    double q1, q2, w, r;
    double error;  // the result's relative error from them, in units of 2^-53

    Later(double q1_, double q2_) : q1(q1_), q2(q2_) {
      const double p1 = q1 * q1, p2 = q2 * q2, t = p2 + p1;
      r = sqrt(t);
      const double p1_low = fma(q1, q1, -p1), p2_low = fma(q2, q2, -p2);  // q^2 = p + low
      const double p1_part = t - p2, t_low = (p2 - (t - p1_part)) + (p1 - p1_part);  // p2 + p1 = t + t_low
      const double r_low = fma(-r, r, t);  // t = r^2 + r_low
      w = p2 / t;  // the share of x^2 in the hypotenuse's square
      error = (-w * p2_low / p2 / 2 - (1 - w) * p1_low / p1 / 2 - t_low / t / 2 - r_low / (2 * t)) * 0x1p53;
    }

    // The result's error for these arguments, in ulps of the exact
    // hypotenuse: the quotients' roundings, the later ones, and the last.
    double result_error(double x, double y, double s) const {
      const double q2_error = fma(q2, s, -x) / x, q1_error = fma(q1, s, -y) / y;  // q/(x/s) - 1
      const double before_last = w * q2_error + (1 - w) * q1_error + error * 0x1p-53;
      const double h = s * r, h_low = fma(s, r, -h);  // s*r = h + h_low
      const double result_minus_exact = h * before_last - h_low;
      return result_minus_exact / ulp(h - result_minus_exact);
    }
  };
};

const Kind kKinds[] = {
    {"random finite bit patterns",
     [](std::mt19937_64 &g) {
       auto finite = [&] {
         for (;;) {
           const std::uint64_t bits = g();
           double x;
           std::memcpy(&x, &bits, sizeof x);
           if (isfinite(x)) return x;
         }
       };
       return std::pair{finite(), finite()};
     }},
    {"uniform in [-100, 100]", [](std::mt19937_64 &g) { return std::pair{uniform(g, -100, 100), uniform(g, -100, 100)}; }},
    {"small integers (0 to 1000)",
     [](std::mt19937_64 &g) { return std::pair{double(g() % 1001), double(g() % 1001)}; }},
    {"both tiny (2^-1074 to 2^-1000)",
     [](std::mt19937_64 &g) { return std::pair{signed_power_of_two(g, -1074, -1000), signed_power_of_two(g, -1074, -1000)}; }},
    {"both huge (2^900 to 2^1024)",
     [](std::mt19937_64 &g) { return std::pair{signed_power_of_two(g, 900, 1024), signed_power_of_two(g, 900, 1024)}; }},
    {"very different magnitudes (ratio 2^-60 to 2^-20)",
     [](std::mt19937_64 &g) {
       const double x = signed_power_of_two(g, -100, 100);
       return std::pair{x, x * signed_power_of_two(g, -60, -20)};
     }},
    {"near the overflow threshold",
     [](std::mt19937_64 &g) { return std::pair{uniform(g, 0.5, 0.75) * DBL_MAX, uniform(g, 0.5, 0.75) * DBL_MAX}; }},
    {"nearly equal (ratio 0.8 to 1)",
     [](std::mt19937_64 &g) {
       const double x = signed_power_of_two(g, -100, 100);
       return std::pair{x, random_sign(g) * x * uniform(g, kNearlyEqual, 1)};
     }},
    // There an ulp of the exact result is smallest against the result, and
    // the last rounding can carry it into the next binade, whose ulp is twice
    // as large.
    {"nearly equal, hypotenuse less than 3 ulps below a power of two",
     [](std::mt19937_64 &g) {
       // On the unit circle: x, then y within about an ulp of sqrt(1 - x^2)
       // (one rounding of 1 - x^2), moved down by -1 to 4 of its ulps; each
       // ulp of y moves the hypotenuse by about 0.7 of its own.
       const double x = 1 / sqrt(1 + pow(uniform(g, kNearlyEqual, 1), 2));
       double y = sqrt(fma(-x, x, 1));
       for (int steps = static_cast<int>(g() % 6) - 1; steps != 0; steps += steps > 0 ? -1 : 1) {
         y = nextafter(y, steps > 0 ? 0.0 : 1.0);
       }
       const int exponent = static_cast<int>(g() % 201) - 100;
       return std::pair{random_sign(g) * ldexp(x, exponent), random_sign(g) * ldexp(y, exponent)};
     }},
    {"built for the roundings to err upward, across a power of two", Upward::draw},
};

constexpr std::size_t kKindCount = std::size(kKinds);

// A chunk of inputs of one kind, drawn from a seed of its own.
constexpr long long kChunk = 1000000;

struct Chunk {
  std::size_t kind;
  long long first, count;
  Errors hypotl, hypot;
};

void measure_chunk(Chunk &chunk) {
  Measure measure;
  std::seed_seq seed{std::uint64_t{0x4a11}, std::uint64_t{chunk.kind}, static_cast<std::uint64_t>(chunk.first)};
  std::mt19937_64 g(seed);
  for (long long i = 0; i < chunk.count; ++i) {
    const auto [x, y] = kKinds[chunk.kind].draw(g);
    if (!measure.set(x, y)) continue;  // the exact result overflows
    // Only the calls run in the mode measured (the library and this tool are
    // built with -frounding-math, so they stay between the two changes).
    fesetround(rounding.mode);
    const double h = static_cast<double>(lib::hypotl(x, y)), p = hypot(x, y);
    fesetround(FE_TONEAREST);
    measure.add(x, y, h, chunk.hypotl);
    measure.add(x, y, p, chunk.hypot);
  }
}

void row(const char *kind, const Errors &h, const Errors &p) {
  auto share = [](const Errors &e) { return e.count ? 100.0 * e.not_correctly_rounded / e.count : 0.0; };
  auto mean = [](const Errors &e) { return e.count ? e.sum_ulps / e.count : 0.0; };
  std::printf("| %s | %lld | %.3f | %.3f | %.2f%% | %.3f | %.3f | %.2f%% |\n", kind, h.count, h.max_ulps, mean(h),
              share(h), p.max_ulps, mean(p), share(p));
}

void worst_row(const char *kind, const Errors &h) {
  std::printf("| %s | `%a` | `%a` | `%a` | `%a` | %.3f |\n", kind, h.worst.x, h.worst.y, h.worst.result,
              h.worst.correctly_rounded, h.max_ulps);
}

}  // namespace

int main(int argc, char **argv) {
  long long count = 1000000;
  bool understood = true;
  for (int i = 1; i < argc && understood; i += 2) {
    const char *value = i + 1 < argc ? argv[i + 1] : nullptr;
    understood = value != nullptr;
    if (understood && std::strcmp(argv[i], "--count") == 0) {
      count = std::atoll(value);
    } else if (understood && std::strcmp(argv[i], "--rounding") == 0) {
      const Rounding *named = std::find_if(std::begin(kRoundings), std::end(kRoundings),
                                           [&](const Rounding &r) { return std::strcmp(r.name, value) == 0; });
      understood = named != std::end(kRoundings);
      if (understood) rounding = *named;
    } else {
      understood = false;
    }
  }
  if (!understood) {
    std::fprintf(stderr, "usage: %s [--count N] [--rounding nearest|upward|downward|towardzero]\n", argv[0]);
    return 2;
  }
  std::vector<Chunk> chunks;
  for (std::size_t kind = 0; kind < kKindCount; ++kind) {
    for (long long first = 0; first < count; first += kChunk) {
      chunks.push_back({kind, first, std::min(kChunk, count - first), {}, {}});
    }
  }
  std::atomic<std::size_t> next{0};
  std::vector<std::thread> workers;
  for (unsigned n = std::max(1u, std::thread::hardware_concurrency()); n > 0; --n) {
    workers.emplace_back([&] {
      for (std::size_t c; (c = next++) < chunks.size();) measure_chunk(chunks[c]);
    });
  }
  for (std::thread &worker : workers) worker.join();

  // Merged in the order drawn, whatever order the chunks ran in.
  Errors hypotl_errors[kKindCount], hypot_errors[kKindCount], all_h, all_p;
  for (const Chunk &chunk : chunks) {
    hypotl_errors[chunk.kind].merge(chunk.hypotl);
    hypot_errors[chunk.kind].merge(chunk.hypot);
  }
  std::printf("Rounding mode: %s\n\n", rounding.name);
  std::printf("| inputs | n | hypotl max ulp | hypotl mean ulp | hypotl not correctly rounded "
              "| hypot max ulp | hypot mean ulp | hypot not correctly rounded |\n");
  std::printf("|---|---|---|---|---|---|---|---|\n");
  for (std::size_t kind = 0; kind < kKindCount; ++kind) {
    row(kKinds[kind].name, hypotl_errors[kind], hypot_errors[kind]);
    all_h.merge(hypotl_errors[kind]);
    all_p.merge(hypot_errors[kind]);
  }
  row("**all**", all_h, all_p);
  std::printf("\n| inputs | x | y | hypotl(x, y) | correctly rounded | ulps |\n");
  std::printf("|---|---|---|---|---|---|\n");
  for (std::size_t kind = 0; kind < kKindCount; ++kind) worst_row(kKinds[kind].name, hypotl_errors[kind]);
  worst_row("**all**", all_h);
  return 0;
}
