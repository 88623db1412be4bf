// SPDX-License-Identifier: MIT
// Compares every entry point with the platform at scale, in all four IEEE
// rounding modes: result bits, exception flags and errno of each forwarding
// member against its platform function, and hypotl against the model of its
// steps. CTest runs it with a modest count; run it by hand with a large one:
//
//   differential_check [--count N] [--seed S]
//
// N is the number of random inputs per function and rounding mode (half
// random bit patterns, half values in the function's interesting range), on
// top of the special values. Exits 1 if any input differs.
#include <algorithm>
#include <cfenv>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "differential.h"

namespace {

struct Options {
  long long count = 10000;
  std::uint64_t seed = 1;
};

bool parse(int argc, char **argv, Options &options) {
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if ((arg == "--count" || arg == "--seed") && i + 1 < argc) {
      char *end = nullptr;
      const unsigned long long value = std::strtoull(argv[++i], &end, 10);
      if (*end != '\0') return false;
      if (arg == "--count") {
        options.count = static_cast<long long>(value);
      } else {
        options.seed = value;
      }
    } else {
      return false;
    }
  }
  return options.count > 0;
}

// The functions check() has compared.
std::vector<std::string> g_checked;

// Runs `run` once in each rounding mode the target supports and prints a
// line per mode.
bool check(const char *function, const std::function<void(test::Differences &)> &run) {
  g_checked.emplace_back(function);
  bool clean = true;
  for (const test::RoundingMode &mode : test::kRoundingModes) {
    test::Differences d;
    if (std::fesetround(mode.mode) != 0) {
      std::printf("%-11s %-12s not supported on this target: not compared\n", function, mode.name);
      continue;
    }
    run(d);
    std::fesetround(FE_TONEAREST);
    std::printf("%-11s %-12s %12lld inputs %10lld differ\n", function, mode.name, d.compared(), d.count());
    for (const std::string &example : d.examples()) std::printf("    %s(%s)\n", function, example.c_str());
    clean = clean && d.count() == 0;
  }
  return clean;
}

}  // namespace

int main(int argc, char **argv) {
  std::setvbuf(stdout, nullptr, _IOLBF, 0);  // progress shows in long runs
  Options options;
  if (!parse(argc, argv, options)) {
    std::fprintf(stderr, "usage: %s [--count N] [--seed S]\n", argv[0]);
    return 2;
  }
  // Say what this target's arithmetic does not do, so that a clean run is
  // read for what it covers.
  if (!test::arithmetic_raises_flags()) {
    std::printf("note: arithmetic raises no exception flags here (software floating point): the flags"
                " compared are those the platform functions raise through the floating-point environment\n");
  }
  if (!test::arithmetic_follows_rounding_mode()) {
    std::printf("note: arithmetic rounds to nearest in every mode here (software floating point): the modes"
                " still reach the platform functions, which are compared in each\n");
  }
  // A row without the range of its random arguments: say so, and fail.
  bool clean = true;
  for (const std::string &problem : test::comparison_problems()) {
    std::printf("%s\n", problem.c_str());
    clean = false;
  }
  // Each entry of a family: its own inputs, drawn once, compared in every mode.
  const long long half = (options.count + 1) / 2;
  const auto started = std::chrono::steady_clock::now();
  std::uint64_t seed = options.seed * 0x9e3779b97f4a7c15u;
  for (const test::Unary &f : test::kUnary) {
    const auto inputs = test::values(half, f.range, ++seed);
    clean &= check(f.name, [&](test::Differences &d) { test::compare(f, inputs, d); });
  }
  for (const test::Binary &f : test::kBinary) {
    const auto inputs = test::pairs(half, f.range, ++seed);
    clean &= check(f.name, [&](test::Differences &d) { test::compare(f, inputs, d); });
  }
  const auto fractions = test::values(half, 1e6, ++seed);
  clean &= check("frexpl", [&](test::Differences &d) { test::compare_frexpl(fractions, d); });
  clean &= check("modfl", [&](test::Differences &d) { test::compare_modfl(fractions, d); });
  // scalings() pairs each value with three exponents.
  const auto scalings = test::scalings((half + 2) / 3, ++seed);
  for (const test::Scaling &f : test::kScaling) {
    clean &= check(f.name, [&](test::Differences &d) { test::compare(f, scalings, d); });
  }
  // hypot_pairs() draws five kinds of pair per count.
  const auto hypot_inputs = test::hypot_pairs((options.count + 4) / 5, ++seed);
  clean &= check("hypotl", [&](test::Differences &d) { test::compare_hypotl(hypot_inputs, d); });
#ifdef LDSHIM_C99_FUNCTIONS
  for (const test::ToInteger &f : test::kToInteger) {
    const auto inputs = test::values(half, f.range, ++seed);
    clean &= check(f.name, [&](test::Differences &d) { test::compare(f, inputs, d); });
  }
  // triples() draws three kinds of triple per count.
  const auto triples = test::triples((half + 2) / 3, 1e6, ++seed);
  clean &= check("fmal", [&](test::Differences &d) { test::compare_fmal(triples, d); });
  const auto remainder_pairs = test::pairs(half, 1e6, ++seed);
  clean &= check("remquol", [&](test::Differences &d) { test::compare_remquol(remainder_pairs, d); });
  const auto direction_pairs = test::pairs(half, 10, ++seed);
  clean &= check("nexttowardl", [&](test::Differences &d) { test::compare_nexttowardl(direction_pairs, d); });
  clean &= check("nanl", [&](test::Differences &d) { test::compare_nanl(test::kNanTags, d); });
#endif

  // The members compared alone are written out above: each must be there.
  for (const char *name : test::kComparedAlone) {
    if (std::count(g_checked.begin(), g_checked.end(), name) == 0) {
      std::printf("%s: compared alone (kComparedAlone), but differential_check.cpp does not compare it\n", name);
      clean = false;
    }
  }

  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  std::printf("%s: %lld random inputs per function and rounding mode, seed %llu, %.1f s\n",
              clean ? "no differences" : "DIFFERENCES FOUND", options.count,
              static_cast<unsigned long long>(options.seed), seconds);
  return clean ? 0 : 1;
}
