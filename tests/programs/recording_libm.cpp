// SPDX-License-Identifier: MIT
// Deliberately does not include <math.h>: the definitions below stand in for
// the platform's own.
#include "recording_libm.h"

#include <cerrno>
#include <cfenv>
#include <cstring>
#include <iterator>
#include <type_traits>
#include <vector>

namespace {

std::vector<recording::Call> g_calls;
const void *g_watched = nullptr;
std::size_t g_watched_size = 0;

// A stand-in without an entry records its call and has no other effect
// (forwarding_test names the function).
const recording::Signature &signature(const char *function) {
  static const recording::Signature kNone{};
  const recording::Signature *s = recording_signature(function);
  return s != nullptr ? *s : kNone;
}

// Records the call of `function` with its arguments (doubles in order, an
// integer exponent, a pointer, nexttoward's long double), sets errno and
// raises the function's flag, writes its exponent or integral part through
// an int * or double * argument, and returns its result.
template <typename Result, typename... Arguments>
Result recorded(const char *function, Arguments... arguments) {
  recording::Call call{function, {}, 0, nullptr, {}, 0};
  std::size_t doubles = 0;
  const auto take = [&](auto argument) {
    using A = decltype(argument);
    if constexpr (std::is_same_v<A, long double>) {
      call.args[doubles++] = static_cast<double>(argument);
      call.long_double_arg = argument;
    } else if constexpr (std::is_floating_point_v<A>) {
      call.args[doubles++] = argument;
    } else if constexpr (std::is_integral_v<A>) {
      call.int_arg = argument;
    } else {
      call.pointer = argument;
    }
  };
  (take(arguments), ...);
  if (g_watched != nullptr) std::memcpy(call.watched, g_watched, g_watched_size);
  g_calls.push_back(call);
  // Raised through the floating-point environment, not by arithmetic, which
  // raises nothing where it is done in software (ARM soft-float).
  const recording::Signature &s = signature(function);
  if (s.errno_value != 0) errno = s.errno_value;
  std::feraiseexcept(s.exception_flag);
  const auto give = [&](auto argument) {
    using A = decltype(argument);
    if constexpr (std::is_same_v<A, int *>) {
      *argument = s.exponent;
    } else if constexpr (std::is_same_v<A, double *>) {
      *argument = s.integral_part;
    }
  };
  (give(arguments), ...);
  // An integer result goes through int: converting a double to long long is
  // a library call on some targets (32-bit PowerPC), which may raise inexact.
  if constexpr (std::is_integral_v<Result>) {
    return static_cast<int>(s.result);
  } else {
    return s.result;
  }
}

}  // namespace

// kGeneratedFunctions and the stand-ins of the platform functions the lists
// name, each one line calling recorded().
#include "recorded_functions.inc"

namespace {

// Every function defined here, in the order their effects are drawn in.
const std::vector<const char *> &functions() {
  static const std::vector<const char *> kFunctions = [] {
    std::vector<const char *> all(std::begin(kGeneratedFunctions), std::end(kGeneratedFunctions));
#ifdef LDSHIM_C99_FUNCTIONS
    all.push_back("nexttoward");
#endif
    return all;
  }();
  return kFunctions;
}

// The effects of each function, by its place: values no real result of
// these arguments would give, distinct per function; every other one leaves
// errno alone, as a function that succeeds does; the flags go round.
const std::vector<recording::Signature> &signatures() {
  static const std::vector<recording::Signature> kSignatures = [] {
    const int flags[] = {FE_INEXACT, FE_DIVBYZERO, FE_OVERFLOW, FE_UNDERFLOW, FE_INVALID};
    std::vector<recording::Signature> all;
    for (std::size_t k = 0; k < functions().size(); ++k) {
      const int n = static_cast<int>(k);
      all.push_back({1001.0 + n, k % 2 == 0 ? 201 + n : 0, flags[k % std::size(flags)], 1201 + n, 1201.0 + n});
    }
    return all;
  }();
  return kSignatures;
}

}  // namespace

extern "C" {

void recording_reset() {
  g_calls.clear();
  g_watched = nullptr;
  g_watched_size = 0;
}

void recording_watch(const void *object, std::size_t size) {
  g_watched = object;
  g_watched_size = size < sizeof(recording::Call::watched) ? size : sizeof(recording::Call::watched);
}

std::size_t recording_count() { return g_calls.size(); }

const recording::Call *recording_call(std::size_t index) {
  return index < g_calls.size() ? &g_calls[index] : nullptr;
}

const recording::Signature *recording_signature(const char *function) {
  for (std::size_t k = 0; k < functions().size(); ++k) {
    if (std::strcmp(functions()[k], function) == 0) return &signatures()[k];
  }
  return nullptr;
}

#ifdef LDSHIM_C99_FUNCTIONS
// Its direction is the C library's own long double; where that is binary64
// nexttowardl must call nextafter instead, and a call of this shows.
double nexttoward(double x, long double y) { return recorded<double>("nexttoward", x, y); }
#endif

}  // extern "C"
