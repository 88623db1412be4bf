/* Stands in for the <math.h> of a C library built without long-double math
   (uClibc-ng so configured, say): the double-precision functions, and not
   one of their long-double forms. */
#ifndef NO_LONG_DOUBLE_MATH_H
#define NO_LONG_DOUBLE_MATH_H

#define __NO_LONG_DOUBLE_MATH 1

#ifdef __cplusplus
extern "C" {
#endif

double acos(double);
double asin(double);
double atan(double);
double atan2(double, double);
double ceil(double);
double cos(double);
double cosh(double);
double exp(double);
double fabs(double);
double floor(double);
double fmod(double, double);
double frexp(double, int *);
double hypot(double, double);
double ldexp(double, int);
double log(double);
double log10(double);
double modf(double, double *);
double pow(double, double);
double sin(double);
double sinh(double);
double sqrt(double);
double tan(double);
double tanh(double);

#ifdef __cplusplus
}
#endif
#endif
