// Calls one function N times, for counting the instructions a call costs
// under an emulator (tools/count_call_cost.py): either an entry point of the
// library or the platform function it forwards to, called directly.
//
//   call_cost FUNCTION N     FUNCTION: floorl, floor, sinl, sin, powl, pow,
//                            ldexpl, ldexp, frexpl or frexp
//
// The arguments are read through volatile and each result is stored through
// volatile, so that every iteration makes exactly one real call.
#include <math.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "entry_points.h"

namespace {

volatile double g_x = 2.75;
volatile double g_y = 1.25;
volatile int g_n = 3;
volatile double g_sink;
int g_exponent;

template <typename Call>
void repeat(long n, Call call) {
  for (long i = 0; i < n; ++i) g_sink = static_cast<double>(call());
}

}  // namespace

int main(int argc, char **argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s FUNCTION N\n", argv[0]);
    return 2;
  }
  const char *f = argv[1];
  const long n = std::strtol(argv[2], nullptr, 10);
  if (std::strcmp(f, "floorl") == 0) {
    repeat(n, [] { return lib::floorl(g_x); });
  } else if (std::strcmp(f, "floor") == 0) {
    repeat(n, [] { return floor(g_x); });
  } else if (std::strcmp(f, "sinl") == 0) {
    repeat(n, [] { return lib::sinl(g_x); });
  } else if (std::strcmp(f, "sin") == 0) {
    repeat(n, [] { return sin(g_x); });
  } else if (std::strcmp(f, "powl") == 0) {
    repeat(n, [] { return lib::powl(g_x, g_y); });
  } else if (std::strcmp(f, "pow") == 0) {
    repeat(n, [] { return pow(g_x, g_y); });
  } else if (std::strcmp(f, "ldexpl") == 0) {
    repeat(n, [] { return lib::ldexpl(g_x, g_n); });
  } else if (std::strcmp(f, "ldexp") == 0) {
    repeat(n, [] { return ldexp(g_x, g_n); });
  } else if (std::strcmp(f, "frexpl") == 0) {
    repeat(n, [] { return lib::frexpl(g_x, &g_exponent); });
  } else if (std::strcmp(f, "frexp") == 0) {
    repeat(n, [] { return frexp(g_x, &g_exponent); });
  } else {
    std::fprintf(stderr, "%s: unknown function %s\n", argv[0], f);
    return 2;
  }
  return 0;
}
