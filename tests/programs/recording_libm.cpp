// SPDX-License-Identifier: MIT
// Deliberately does not include <math.h>: the definitions below stand in for
// the platform's own.
#include "recording_libm.h"

#include <cerrno>
#include <cfenv>
#include <cstring>
#include <vector>

namespace {

struct Entry {
  const char *function;
  recording::Signature signature;
};

// Values no real result of these arguments would give, distinct per function.
// Those with errno 0 leave errno alone, as a function that succeeds does.
const Entry kEntries[] = {
    {"acos", {1001.0, 201, FE_INEXACT, 0, 0}},
    {"asin", {1002.0, 0, FE_DIVBYZERO, 0, 0}},
    {"atan", {1003.0, 203, FE_OVERFLOW, 0, 0}},
    {"atan2", {1004.0, 0, FE_UNDERFLOW, 0, 0}},
    {"ceil", {1005.0, 205, FE_INVALID, 0, 0}},
    {"cos", {1006.0, 0, FE_INEXACT, 0, 0}},
    {"cosh", {1007.0, 207, FE_DIVBYZERO, 0, 0}},
    {"exp", {1008.0, 0, FE_OVERFLOW, 0, 0}},
    {"floor", {1009.0, 209, FE_UNDERFLOW, 0, 0}},
    {"fmod", {1010.0, 0, FE_INVALID, 0, 0}},
    {"frexp", {0.625, 211, FE_INEXACT, 1211, 0}},
    {"ldexp", {1012.0, 0, FE_DIVBYZERO, 0, 0}},
    {"log", {1013.0, 213, FE_OVERFLOW, 0, 0}},
    {"log10", {1014.0, 0, FE_UNDERFLOW, 0, 0}},
    {"modf", {0.375, 215, FE_INVALID, 0, 1215.0}},
    {"pow", {1016.0, 0, FE_INEXACT, 0, 0}},
    {"sin", {1017.0, 217, FE_DIVBYZERO, 0, 0}},
    {"sinh", {1018.0, 0, FE_OVERFLOW, 0, 0}},
    {"sqrt", {1019.0, 219, FE_UNDERFLOW, 0, 0}},
    {"tan", {1020.0, 0, FE_INVALID, 0, 0}},
    {"tanh", {1021.0, 221, FE_INEXACT, 0, 0}},
#ifdef LDSHIM_C99_FUNCTIONS
    // Those the rest of C99's long-double functions forward to.
    {"acosh", {1024.0, 224, FE_INEXACT, 0, 0}},
    {"asinh", {1025.0, 0, FE_DIVBYZERO, 0, 0}},
    {"atanh", {1026.0, 226, FE_OVERFLOW, 0, 0}},
    {"cbrt", {1027.0, 0, FE_UNDERFLOW, 0, 0}},
    {"copysign", {1028.0, 228, FE_INVALID, 0, 0}},
    {"erf", {1029.0, 0, FE_INEXACT, 0, 0}},
    {"erfc", {1030.0, 230, FE_DIVBYZERO, 0, 0}},
    {"exp2", {1031.0, 0, FE_OVERFLOW, 0, 0}},
    {"expm1", {1032.0, 232, FE_UNDERFLOW, 0, 0}},
    {"fdim", {1033.0, 0, FE_INVALID, 0, 0}},
    {"fma", {1034.0, 234, FE_INEXACT, 0, 0}},
    {"fmax", {1035.0, 0, FE_DIVBYZERO, 0, 0}},
    {"fmin", {1036.0, 236, FE_OVERFLOW, 0, 0}},
    {"ilogb", {1037.0, 0, FE_UNDERFLOW, 0, 0}},
    {"lgamma", {1038.0, 238, FE_INVALID, 0, 0}},
    {"llrint", {1039.0, 0, FE_INEXACT, 0, 0}},
    {"llround", {1040.0, 240, FE_DIVBYZERO, 0, 0}},
    {"log1p", {1041.0, 0, FE_OVERFLOW, 0, 0}},
    {"log2", {1042.0, 242, FE_UNDERFLOW, 0, 0}},
    {"logb", {1043.0, 0, FE_INVALID, 0, 0}},
    {"lrint", {1044.0, 244, FE_INEXACT, 0, 0}},
    {"lround", {1045.0, 0, FE_DIVBYZERO, 0, 0}},
    {"nan", {1046.0, 246, FE_OVERFLOW, 0, 0}},
    {"nearbyint", {1047.0, 0, FE_UNDERFLOW, 0, 0}},
    {"nextafter", {1048.0, 248, FE_INVALID, 0, 0}},
    {"nexttoward", {1049.0, 0, FE_INEXACT, 0, 0}},
    {"remainder", {1050.0, 250, FE_DIVBYZERO, 0, 0}},
    {"remquo", {1051.0, 0, FE_OVERFLOW, 1259, 0}},
    {"rint", {1052.0, 252, FE_UNDERFLOW, 0, 0}},
    {"round", {1053.0, 0, FE_INVALID, 0, 0}},
    {"scalbln", {1054.0, 254, FE_INEXACT, 0, 0}},
    {"scalbn", {1055.0, 0, FE_DIVBYZERO, 0, 0}},
    {"tgamma", {1056.0, 256, FE_OVERFLOW, 0, 0}},
    {"trunc", {1057.0, 0, FE_UNDERFLOW, 0, 0}},
#endif
    // Functions the library must never call; a call of either is recorded.
    {"fabs", {1022.0, 0, FE_INVALID, 0, 0}},
    {"hypot", {1023.0, 223, FE_OVERFLOW, 0, 0}},
};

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

double record(const char *function, double a, double b, long long int_arg, const void *pointer, double c = 0,
              long double long_double_arg = 0) {
  recording::Call call{function, {a, b, c}, int_arg, pointer, {}, long_double_arg};
  if (g_watched != nullptr) std::memcpy(call.watched, g_watched, g_watched_size);
  g_calls.push_back(call);
  // Raised through the floating-point environment, not by arithmetic, which
  // raises nothing where it is done in software (ARM soft-float).
  const recording::Signature &s = signature(function);
  if (s.errno_value != 0) errno = s.errno_value;
  std::feraiseexcept(s.exception_flag);
  return s.result;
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
  for (const Entry &e : kEntries) {
    if (std::strcmp(e.function, function) == 0) return &e.signature;
  }
  return nullptr;
}

double acos(double x) { return record("acos", x, 0, 0, nullptr); }
double asin(double x) { return record("asin", x, 0, 0, nullptr); }
double atan(double x) { return record("atan", x, 0, 0, nullptr); }
double atan2(double y, double x) { return record("atan2", y, x, 0, nullptr); }
double ceil(double x) { return record("ceil", x, 0, 0, nullptr); }
double cos(double x) { return record("cos", x, 0, 0, nullptr); }
double cosh(double x) { return record("cosh", x, 0, 0, nullptr); }
double exp(double x) { return record("exp", x, 0, 0, nullptr); }
double floor(double x) { return record("floor", x, 0, 0, nullptr); }
double fmod(double x, double y) { return record("fmod", x, y, 0, nullptr); }
double frexp(double x, int *exponent) {
  const double result = record("frexp", x, 0, 0, exponent);
  *exponent = signature("frexp").exponent;
  return result;
}
double ldexp(double x, int exponent) { return record("ldexp", x, 0, exponent, nullptr); }
double log(double x) { return record("log", x, 0, 0, nullptr); }
double log10(double x) { return record("log10", x, 0, 0, nullptr); }
double modf(double x, double *integral_part) {
  const double result = record("modf", x, 0, 0, integral_part);
  *integral_part = signature("modf").integral_part;
  return result;
}
double pow(double x, double y) { return record("pow", x, y, 0, nullptr); }
double sin(double x) { return record("sin", x, 0, 0, nullptr); }
double sinh(double x) { return record("sinh", x, 0, 0, nullptr); }
double sqrt(double x) { return record("sqrt", x, 0, 0, nullptr); }
double tan(double x) { return record("tan", x, 0, 0, nullptr); }
double tanh(double x) { return record("tanh", x, 0, 0, nullptr); }
#ifdef LDSHIM_C99_FUNCTIONS
// The integer results go through int: converting a double to long long is a
// library call on some targets (32-bit PowerPC), which may raise inexact.
double acosh(double x) { return record("acosh", x, 0, 0, nullptr); }
double asinh(double x) { return record("asinh", x, 0, 0, nullptr); }
double atanh(double x) { return record("atanh", x, 0, 0, nullptr); }
double cbrt(double x) { return record("cbrt", x, 0, 0, nullptr); }
double copysign(double x, double y) { return record("copysign", x, y, 0, nullptr); }
double erf(double x) { return record("erf", x, 0, 0, nullptr); }
double erfc(double x) { return record("erfc", x, 0, 0, nullptr); }
double exp2(double x) { return record("exp2", x, 0, 0, nullptr); }
double expm1(double x) { return record("expm1", x, 0, 0, nullptr); }
double fdim(double x, double y) { return record("fdim", x, y, 0, nullptr); }
double fma(double x, double y, double z) { return record("fma", x, y, 0, nullptr, z); }
double fmax(double x, double y) { return record("fmax", x, y, 0, nullptr); }
double fmin(double x, double y) { return record("fmin", x, y, 0, nullptr); }
int ilogb(double x) { return static_cast<int>(record("ilogb", x, 0, 0, nullptr)); }
double lgamma(double x) { return record("lgamma", x, 0, 0, nullptr); }
long long llrint(double x) { return static_cast<int>(record("llrint", x, 0, 0, nullptr)); }
long long llround(double x) { return static_cast<int>(record("llround", x, 0, 0, nullptr)); }
double log1p(double x) { return record("log1p", x, 0, 0, nullptr); }
double log2(double x) { return record("log2", x, 0, 0, nullptr); }
double logb(double x) { return record("logb", x, 0, 0, nullptr); }
long lrint(double x) { return static_cast<int>(record("lrint", x, 0, 0, nullptr)); }
long lround(double x) { return static_cast<int>(record("lround", x, 0, 0, nullptr)); }
double nan(const char *tag) { return record("nan", 0, 0, 0, tag); }
double nearbyint(double x) { return record("nearbyint", x, 0, 0, nullptr); }
double nextafter(double x, double y) { return record("nextafter", x, y, 0, nullptr); }
double nexttoward(double x, long double y) {
  return record("nexttoward", x, static_cast<double>(y), 0, nullptr, 0, y);
}
double remainder(double x, double y) { return record("remainder", x, y, 0, nullptr); }
double remquo(double x, double y, int *quotient) {
  const double result = record("remquo", x, y, 0, quotient);
  *quotient = signature("remquo").exponent;
  return result;
}
double rint(double x) { return record("rint", x, 0, 0, nullptr); }
double round(double x) { return record("round", x, 0, 0, nullptr); }
double scalbln(double x, long exponent) { return record("scalbln", x, 0, exponent, nullptr); }
double scalbn(double x, int exponent) { return record("scalbn", x, 0, exponent, nullptr); }
double tgamma(double x) { return record("tgamma", x, 0, 0, nullptr); }
double trunc(double x) { return record("trunc", x, 0, 0, nullptr); }
#endif
double fabs(double x) { return record("fabs", x, 0, 0, nullptr); }
double hypot(double x, double y) { return record("hypot", x, y, 0, nullptr); }

}  // extern "C"
