/* SPDX-License-Identifier: MIT */
/* Another library of the same process, built for the platform's own long
   double (wider than double): its long-double calls are the C library's, by
   the versioned names it was linked against. A process that also holds
   libldshim must leave them there. */
#include <float.h>
#include <math.h>

double native_powl(double x, double y) { return (double)powl(x, y); }

double native_sinl(double x) { return (double)sinl(x); }

int native_long_double_digits(void) { return LDBL_MANT_DIG; }
