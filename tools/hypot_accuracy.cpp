// Accuracy of hypotl against MPFR's correctly rounded hypotenuse, side by
// side with the platform's hypot, in binary64 (the target's long double).
// A measuring tool, not a test: it prints a Markdown table and always
// succeeds.
//
//   hypot_accuracy [--count N]     N inputs per kind (default 1000000)
#include <math.h>
#include <mpfr.h>

#include <cfloat>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <random>
#include <string>

#include "entry_points.h"

static_assert(LDBL_MANT_DIG == DBL_MANT_DIG, "build this tool with binary64 long double (the binary64 preset)");

namespace {

// Error statistics of one function over one kind of input.
struct Errors {
  double max_ulps = 0;
  double sum_ulps = 0;
  long long not_correctly_rounded = 0;
  long long count = 0;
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
    correctly_rounded_ = mpfr_get_d(exact_, MPFR_RNDN);
    if (!(correctly_rounded_ <= DBL_MAX)) return false;
    // An ulp of binary64 at the exact value, subnormals included.
    const long exponent = mpfr_zero_p(exact_) ? DBL_MIN_EXP : mpfr_get_exp(exact_);
    mpfr_set_ui_2exp(ulp_, 1, (exponent > DBL_MIN_EXP ? exponent : DBL_MIN_EXP) - DBL_MANT_DIG, MPFR_RNDN);
    return true;
  }

  void add(double result, Errors &errors) {
    mpfr_set_d(error_, result, MPFR_RNDN);
    mpfr_sub(error_, error_, exact_, MPFR_RNDN);
    mpfr_abs(error_, error_, MPFR_RNDN);
    mpfr_div(error_, error_, ulp_, MPFR_RNDN);
    const double ulps = mpfr_get_d(error_, MPFR_RNDU);
    errors.max_ulps = ulps > errors.max_ulps ? ulps : errors.max_ulps;
    errors.sum_ulps += ulps;
    errors.not_correctly_rounded += std::memcmp(&result, &correctly_rounded_, sizeof result) != 0;
    ++errors.count;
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
double signed_power_of_two(std::mt19937_64 &g, double lo, double hi) {
  return (g() & 1 ? -1 : 1) * exp2(uniform(g, lo, hi));
}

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
};

void row(const char *kind, const Errors &h, const Errors &p) {
  auto share = [](const Errors &e) { return e.count ? 100.0 * e.not_correctly_rounded / e.count : 0.0; };
  auto mean = [](const Errors &e) { return e.count ? e.sum_ulps / e.count : 0.0; };
  std::printf("| %s | %lld | %.3f | %.3f | %.2f%% | %.3f | %.3f | %.2f%% |\n", kind, h.count, h.max_ulps, mean(h),
              share(h), p.max_ulps, mean(p), share(p));
}

}  // namespace

int main(int argc, char **argv) {
  long long count = 1000000;
  if (argc == 3 && std::strcmp(argv[1], "--count") == 0) {
    count = std::atoll(argv[2]);
  } else if (argc != 1) {
    std::fprintf(stderr, "usage: %s [--count N]\n", argv[0]);
    return 2;
  }
  std::printf("| inputs | n | hypotl max ulp | hypotl mean ulp | hypotl not correctly rounded "
              "| hypot max ulp | hypot mean ulp | hypot not correctly rounded |\n");
  std::printf("|---|---|---|---|---|---|---|---|\n");
  Measure measure;
  Errors all_h, all_p;
  std::uint64_t seed = 0x4a11;
  for (const Kind &kind : kKinds) {
    std::mt19937_64 g(++seed);
    Errors h, p;
    for (long long i = 0; i < count; ++i) {
      const auto [x, y] = kind.draw(g);
      if (!measure.set(x, y)) continue;  // the exact result overflows
      measure.add(static_cast<double>(lib::hypotl(x, y)), h);
      measure.add(hypot(x, y), p);
    }
    row(kind.name, h, p);
    for (auto [total, part] : {std::pair{&all_h, &h}, std::pair{&all_p, &p}}) {
      total->max_ulps = part->max_ulps > total->max_ulps ? part->max_ulps : total->max_ulps;
      total->sum_ulps += part->sum_ulps;
      total->not_correctly_rounded += part->not_correctly_rounded;
      total->count += part->count;
    }
  }
  row("**all**", all_h, all_p);
  return 0;
}
