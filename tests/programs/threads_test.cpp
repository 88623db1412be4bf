// SPDX-License-Identifier: MIT
// Every entry point called from many threads at once: each call must give
// what the same call gave on one thread, errno and flags included (both are
// the calling thread's own).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <latch>
#include <numeric>
#include <string>
#include <thread>
#include <vector>

#include "differential.h"

namespace {

using test::Outcome;
using Entry = std::function<long double(long double x, long double y, long double &second)>;

// Adapts each function to the one Entry signature, so the test can drive them all with the same
// input pairs. An entry ignores the arguments its function lacks and passes any additional output
// back through the reference parameter.
std::vector<std::pair<const char *, Entry>> all_entry_points() {
  std::vector<std::pair<const char *, Entry>> entries;
  for (const test::Unary &f : test::kUnary) {
    // Capturing the reference f binds to the table's element, not to the loop variable, so the
    // entry stays usable after this loop ends.
    entries.emplace_back(f.name, [&f](long double x, long double, long double &) { return f.library(x); });
  }
  for (const test::Binary &f : test::kBinary) {
    entries.emplace_back(f.name, [&f](long double x, long double y, long double &) { return f.library(x, y); });
  }
  entries.emplace_back("fabsl", [](long double x, long double, long double &) { return lib::fabsl(x); });
  entries.emplace_back("hypotl", [](long double x, long double y, long double &) { return lib::hypotl(x, y); });
  entries.emplace_back("frexpl", [](long double x, long double, long double &second) {
    // The out-parameter is local to each call, so threads running this entry at once never write
    // to the same int.
    int exponent = 0;
    const long double r = lib::frexpl(x, &exponent);
    second = exponent;
    return r;
  });
  entries.emplace_back("modfl", [](long double x, long double, long double &second) { return lib::modfl(x, &second); });
  for (const test::ToInteger &f : test::kToInteger) {
    entries.emplace_back(f.name, [&f](long double x, long double, long double &low) { return test::split(f.library(x), low); });
  }
  for (const test::Scaling &f : test::kScaling) {
    entries.emplace_back(f.name, [&f](long double x, long double y, long double &) {
      // The exponent is y times 20, truncated toward zero: y = 1.27 gives 25, and y = 0.04 gives
      // 0.
      return f.library(x, static_cast<int>(y * 20));
    });
  }
#ifdef LDSHIM_C99_FUNCTIONS
  // An Entry carries just two inputs, so the third is derived from them: x = 3 and y = 2 call
  // fmal(3, 2, 1).
  entries.emplace_back("fmal", [](long double x, long double y, long double &) { return lib::fmal(x, y, x - y); });
  entries.emplace_back("remquol", [](long double x, long double y, long double &second) {
    int quotient = 0;
    const long double r = lib::remquol(x, y, &quotient);
    second = quotient;
    return r;
  });
  entries.emplace_back("nexttowardl", [](long double x, long double y, long double &) { return lib::nexttowardl(x, y); });
  entries.emplace_back("nanl", [](long double x, long double, long double &) {
    const std::string tag = std::to_string(test::bytes_of(x)[1]);  // a payload that varies with x
    return lib::nanl(tag.c_str());
  });
#endif
  return entries;
}

Outcome call(const Entry &entry, long double x, long double y) {
  return test::observe([&](long double &second) {
    // Volatile copies make the compiler read the arguments at run time, so it can't work out a
    // result in advance.
    volatile long double a = x, b = y;
    return entry(a, b, second);
  });
}

TEST(Threads, EveryEntryPointGivesTheSameResultsFromManyThreadsAtOnce) {
  const auto entries = all_entry_points();
  // Each entry point of the list, once.
  for (const char *name : lib::kEntryPointNames) {
    const auto count = std::count_if(entries.begin(), entries.end(),
                                     [&](const auto &entry) { return std::strcmp(entry.first, name) == 0; });
    EXPECT_EQ(count, 1) << name << ": in the list, but " << count << " entries of all_entry_points() call it";
  }
  // The counts above can't notice an entry whose name is not in the list; with each listed name
  // found once, equal sizes rule that out.
  ASSERT_EQ(entries.size(), std::size(lib::kEntryPointNames)) << "all_entry_points() calls a name the list lacks";
  const std::vector<test::Pair> inputs = test::pairs(200, 60, 0x7ead);

  // What each call gives on one thread.
  std::vector<std::vector<Outcome>> expected(entries.size());
  // Filled in input order, so expected[e][i] belongs to inputs[i]. This finishes before any thread
  // starts; the threads only read it.
  for (std::size_t e = 0; e < entries.size(); ++e) {
    for (const auto &[x, y] : inputs) expected[e].push_back(call(entries[e].second, x, y));
  }

  constexpr int kThreads = 8;
  constexpr int kRounds = 3;
  // Per-thread tallies, summed after the join.
  std::vector<long long> calls(kThreads, 0), mismatches(kThreads, 0);
  // Holds every thread until all kThreads have arrived, so the calls overlap. Its count must match
  // the number of threads started, or they would wait forever.
  std::latch start(kThreads);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    // t is captured by value because the loop goes on changing it; the rest is shared by reference
    // and outlives the join.
    threads.emplace_back([&, t] {
      start.arrive_and_wait();
      for (int round = 0; round < kRounds; ++round) {
        // Threads walk the entry points from different starting points, so
        // that different functions run at the same moment.
        for (std::size_t k = 0; k < entries.size(); ++k) {
          // With 10 entries, thread 2 starts at 6 and wraps after 9 to 0, so it still visits each
          // entry once a round.
          const std::size_t e = (k + static_cast<std::size_t>(t) * 3) % entries.size();
          for (std::size_t i = 0; i < inputs.size(); ++i) {
            ++calls[t];
            // Each thread writes only its own element t, so the tallies need no lock.
            if (!(call(entries[e].second, inputs[i].first, inputs[i].second) == expected[e][i])) ++mismatches[t];
          }
        }
      }
    });
  }
  // The tallies may be read only after every join, which makes the threads' writes visible here.
  for (std::thread &thread : threads) thread.join();
  const long long total_calls = std::accumulate(calls.begin(), calls.end(), 0LL);
  EXPECT_EQ(std::accumulate(mismatches.begin(), mismatches.end(), 0LL), 0) << "of " << total_calls << " calls";
  // Zero mismatches would also result from calls that never ran, so the total is checked too: 10
  // entries and 100 inputs make 8 * 3 * 10 * 100 = 24000.
  EXPECT_EQ(total_calls, static_cast<long long>(kThreads) * kRounds * entries.size() * inputs.size());
}

}  // namespace
