// SPDX-License-Identifier: MIT
// Calls one function N times, for counting the instructions a call costs
// under an emulator (tools/count_call_cost.py): an entry point of the
// library, the platform function it forwards to called directly, or, where
// long double is binary64, the entry point as a caller compiled with
// LDSHIM_DIRECT_CALLS calls it (its name declared with the platform
// function's assembler name, as the generated math.h declares it).
//
//   call_cost FUNCTION N     FUNCTION: floorl, floor, direct-floorl, and the
//                            same for sinl, powl, ldexpl, frexpl and modfl
//
// The arguments are read through volatile and each result is stored through
// volatile, so that every iteration makes exactly one real call.
#include <math.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "entry_points.h"

#if __LDBL_MANT_DIG__ == __DBL_MANT_DIG__
namespace direct {
#define LDSHIM_COMPUTED(result, name, parameters)
#define LDSHIM_FORWARDED(result, name, platform, parameters) result name parameters noexcept LDSHIM_SYMBOL(platform);
#include "entry_points.def"
#undef LDSHIM_COMPUTED
#undef LDSHIM_FORWARDED
}  // namespace direct
#endif

namespace {

volatile double g_x = 2.75;
volatile double g_y = 1.25;
volatile int g_n = 3;
volatile double g_sink;
int g_exponent;
double g_integral;
long double g_long_integral;

template <typename Call>
void repeat(long n, Call call) {
  for (long i = 0; i < n; ++i) g_sink = static_cast<double>(call());
}

// The calls of one function: the entry point through the library, its
// platform function with the same arguments (but modf's pointer) and, where
// long double is binary64, the direct call.
#define LDSHIM_CALL(name, function, arguments) \
  {name, [](long n) { repeat(n, [] { return function arguments; }); }}
#if __LDBL_MANT_DIG__ == __DBL_MANT_DIG__
#define LDSHIM_DIRECT_CALL(entry, arguments) , LDSHIM_CALL("direct-" #entry, direct::entry, arguments)
#else
#define LDSHIM_DIRECT_CALL(entry, arguments)
#endif
#define LDSHIM_CALLS(entry, arguments, platform, platform_arguments)                    \
  LDSHIM_CALL(#entry, lib::entry, arguments), LDSHIM_CALL(#platform, platform, platform_arguments) \
  LDSHIM_DIRECT_CALL(entry, arguments)

struct Calls {
  const char *name;
  void (*run)(long n);
};

const Calls kCalls[] = {
    LDSHIM_CALLS(floorl, (g_x), floor, (g_x)),
    LDSHIM_CALLS(sinl, (g_x), sin, (g_x)),
    LDSHIM_CALLS(powl, (g_x, g_y), pow, (g_x, g_y)),
    LDSHIM_CALLS(ldexpl, (g_x, g_n), ldexp, (g_x, g_n)),
    LDSHIM_CALLS(frexpl, (g_x, &g_exponent), frexp, (g_x, &g_exponent)),
    LDSHIM_CALLS(modfl, (g_x, &g_long_integral), modf, (g_x, &g_integral)),
};

}  // namespace

int main(int argc, char **argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s FUNCTION N\n", argv[0]);
    return 2;
  }
  const long n = std::strtol(argv[2], nullptr, 10);
  for (const Calls &calls : kCalls) {
    if (std::strcmp(argv[1], calls.name) == 0) {
      calls.run(n);
      return 0;
    }
  }
  std::fprintf(stderr, "%s: unknown function %s\n", argv[0], argv[1]);
  return 2;
}
