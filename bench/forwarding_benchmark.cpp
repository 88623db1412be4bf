// SPDX-License-Identifier: MIT
// Each entry point against a direct call of the platform function on the
// same inputs, and hypotl against the platform's hypot. After the usual
// Google Benchmark output, prints a Markdown table of the per-call times and
// their ratio, entry point over direct call.
//
// Every call is a real call through the PLT, as in a program that uses the
// library (the project builds with -fno-builtin).
#include <benchmark/benchmark.h>
#include <math.h>

#include <cstdio>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "entry_points.h"

namespace {

constexpr std::size_t kInputs = 1024;

// The functions in the order they are registered, for the ratio table.
std::vector<std::string> &registered() {
  static std::vector<std::string> functions;
  return functions;
}

struct Inputs {
  std::vector<double> x, y;
  std::vector<long double> lx, ly;
};

// kInputs random values in [lo, hi] for each argument.
Inputs make_inputs(double lo, double hi, unsigned seed) {
  std::mt19937_64 g(seed);
  std::uniform_real_distribution<double> d(lo, hi);
  Inputs in;
  for (std::size_t i = 0; i < kInputs; ++i) {
    in.x.push_back(d(g));
    in.y.push_back(d(g));
  }
  in.lx.assign(in.x.begin(), in.x.end());
  in.ly.assign(in.y.begin(), in.y.end());
  return in;
}

// Registers `benchmark_name`, which runs `pass` (one call per input) each
// iteration.
template <typename Pass>
void add_timed(const std::string &benchmark_name, Pass pass) {
  benchmark::RegisterBenchmark(benchmark_name.c_str(), [pass](benchmark::State &state) mutable {
    for (auto _ : state) pass();
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * kInputs));
  });
}

// An entry point and its direct counterpart, as name/library and name/direct.
template <typename LibraryPass, typename DirectPass>
void add_pair(const char *name, LibraryPass library_pass, DirectPass direct_pass) {
  registered().emplace_back(name);
  add_timed(std::string(name) + "/library", library_pass);
  add_timed(std::string(name) + "/direct", direct_pass);
}

template <long double (*Library)(long double) noexcept, double (*Direct)(double) noexcept>
void add_unary(const char *name, double lo, double hi) {
  static const Inputs in = make_inputs(lo, hi, 1);
  add_pair(
      name, [] { for (long double x : in.lx) benchmark::DoNotOptimize(Library(x)); },
      [] { for (double x : in.x) benchmark::DoNotOptimize(Direct(x)); });
}

template <long double (*Library)(long double, long double) noexcept, double (*Direct)(double, double) noexcept>
void add_binary(const char *name, double lo, double hi) {
  static const Inputs in = make_inputs(lo, hi, 2);
  add_pair(
      name, [] { for (std::size_t i = 0; i < kInputs; ++i) benchmark::DoNotOptimize(Library(in.lx[i], in.ly[i])); },
      [] { for (std::size_t i = 0; i < kInputs; ++i) benchmark::DoNotOptimize(Direct(in.x[i], in.y[i])); });
}

void add_out_parameter_members() {
  static const Inputs in = make_inputs(-1e6, 1e6, 3);
  add_pair(
      "frexpl", [e = 0]() mutable { for (long double x : in.lx) benchmark::DoNotOptimize(lib::frexpl(x, &e)); },
      [e = 0]() mutable { for (double x : in.x) benchmark::DoNotOptimize(frexp(x, &e)); });
  add_pair(
      "ldexpl",
      [] {
        int n = -40;
        for (long double x : in.lx) benchmark::DoNotOptimize(lib::ldexpl(x, ++n));
      },
      [] {
        int n = -40;
        for (double x : in.x) benchmark::DoNotOptimize(ldexp(x, ++n));
      });
  add_pair(
      "modfl",
      [integral = 0.0L]() mutable {
        for (long double x : in.lx) benchmark::DoNotOptimize(lib::modfl(x, &integral));
      },
      [integral = 0.0]() mutable { for (double x : in.x) benchmark::DoNotOptimize(modf(x, &integral)); });
}

void register_all() {
  add_unary<lib::acosl, acos>("acosl", -1, 1);
  add_unary<lib::asinl, asin>("asinl", -1, 1);
  add_unary<lib::atanl, atan>("atanl", -100, 100);
  add_binary<lib::atan2l, atan2>("atan2l", -10, 10);
  add_unary<lib::ceill, ceil>("ceill", -1e6, 1e6);
  add_unary<lib::cosl, cos>("cosl", -10, 10);
  add_unary<lib::coshl, cosh>("coshl", -20, 20);
  add_unary<lib::expl, exp>("expl", -20, 20);
  add_unary<lib::floorl, floor>("floorl", -1e6, 1e6);
  add_binary<lib::fmodl, fmod>("fmodl", 1, 1e6);
  add_unary<lib::sqrtl, sqrt>("sqrtl", 0, 1e6);
  add_unary<lib::logl, log>("logl", 1e-3, 1e3);
  add_unary<lib::log10l, log10>("log10l", 1e-3, 1e3);
  add_binary<lib::powl, pow>("powl", 0.5, 4);
  add_unary<lib::sinl, sin>("sinl", -10, 10);
  add_unary<lib::sinhl, sinh>("sinhl", -20, 20);
  add_unary<lib::tanl, tan>("tanl", -10, 10);
  add_unary<lib::tanhl, tanh>("tanhl", -5, 5);
  add_unary<lib::fabsl, fabs>("fabsl", -1e6, 1e6);
  add_binary<lib::hypotl, hypot>("hypotl", -1e3, 1e3);
  add_out_parameter_members();
}

// Console output as usual, then the ratio table.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run> &runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run &run : runs) {
      // Single runs, or the median of repetitions.
      const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
      if ((run.run_type != Run::RT_Iteration && !median) || run.error_occurred) continue;
      const std::string name = run.run_name.function_name;
      const std::size_t slash = name.find('/');
      const double ns_per_call = run.GetAdjustedCPUTime() / static_cast<double>(kInputs);
      times_[name.substr(0, slash)][name.substr(slash + 1)] = ns_per_call;
    }
  }

  void Finalize() override {
    ConsoleReporter::Finalize();
    std::printf("\n| function | entry point (ns/call) | direct call (ns/call) | ratio |\n|---|---|---|---|\n");
    for (const std::string &function : registered()) {
      const auto &t = times_[function];
      if (!t.count("library") || !t.count("direct")) continue;
      const double library = t.at("library"), direct = t.at("direct");
      const char *compared_with = function == "hypotl" ? " (vs hypot)" : function == "fabsl" ? " (vs fabs)" : "";
      std::printf("| %s%s | %.2f | %.2f | %.3f |\n", function.c_str(), compared_with, library, direct,
                  library / direct);
    }
  }

 private:
  std::map<std::string, std::map<std::string, double>> times_;
};

}  // namespace

int main(int argc, char **argv) {
  register_all();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
