/* SPDX-License-Identifier: MIT */
// A model of hypotl's steps and mends, written independently of the library:
// magnitudes by sign test, the platform's sqrt on the argument rounded to
// double (as sqrtl forwards), and a scaling by a quarter, not a half, for
// arguments large enough that the sum of the magnitudes could overflow.
// Every comparison is quiet, as the library's are: a quiet NaN raises
// nothing, a signalling one raises invalid.
#pragma once

#include <math.h>

#include <cfloat>
#include <cmath>
#include <limits>

namespace test {

inline long double model_sqrt(long double t) { return static_cast<long double>(sqrt(static_cast<double>(t))); }

// Where the model starts scaling: a quarter of the largest finite value.
inline constexpr long double kModelScaleAbove = LDBL_MAX / 4;

// Arguments from `scale_above` up are scaled; pass infinity for the plain
// steps without any scaling.
inline long double model_hypot(long double x, long double y, long double scale_above = kModelScaleAbove) {
  constexpr long double inf = std::numeric_limits<long double>::infinity();
  if (std::isinf(x) || std::isinf(y)) {
    // +inf even beside a NaN; a signalling NaN raises invalid, whichever
    // side it is on, as a comparison of it does.
    volatile bool unordered = std::isunordered(x, y);
    static_cast<void>(unordered);
    return inf;
  }
  const long double ax = std::signbit(x) ? -x : x;
  const long double ay = std::signbit(y) ? -y : y;
  if (std::isgreaterequal(ax, scale_above) || std::isgreaterequal(ay, scale_above)) {
    const long double qx = x / 4, qy = y / 4, qs = ax / 4 + ay / 4;
    return 4 * (qs * model_sqrt((qx / qs) * (qx / qs) + (qy / qs) * (qy / qs)));
  }
  const long double s = ax + ay;
  if (s == 0) return s;
  return s * model_sqrt((x / s) * (x / s) + (y / s) * (y / s));
}

}  // namespace test
