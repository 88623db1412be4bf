/* Stands in for the <math.h> of a C library built without long-double math
   (uClibc-ng so configured, say): the platform's own header, with every one
   of the long-double functions this library supplies renamed out of the way
   (and glibc's vector-variant markers for the renamed names defined empty).
   Two of them are function-like macros, as a C library may give them: tanhl
   alone, and coshl beside its declaration. For C++, hypotl is declared: this
   machine's <cmath> was built for glibc and names ::hypotl among the C99
   functions, which a C++ library built for the real platform would not. */
#ifndef NO_LONG_DOUBLE_MATH_H
#define NO_LONG_DOUBLE_MATH_H

#define acosl hidden_acosl
#define __DECL_SIMD_hidden_acosl
#define asinl hidden_asinl
#define __DECL_SIMD_hidden_asinl
#define atanl hidden_atanl
#define __DECL_SIMD_hidden_atanl
#define atan2l hidden_atan2l
#define __DECL_SIMD_hidden_atan2l
#define ceill hidden_ceill
#define __DECL_SIMD_hidden_ceill
#define cosl hidden_cosl
#define __DECL_SIMD_hidden_cosl
#define coshl hidden_coshl
#define __DECL_SIMD_hidden_coshl
#define expl hidden_expl
#define __DECL_SIMD_hidden_expl
#define fabsl hidden_fabsl
#define __DECL_SIMD_hidden_fabsl
#define floorl hidden_floorl
#define __DECL_SIMD_hidden_floorl
#define fmodl hidden_fmodl
#define __DECL_SIMD_hidden_fmodl
#define frexpl hidden_frexpl
#define __DECL_SIMD_hidden_frexpl
#define hypotl hidden_hypotl
#define __DECL_SIMD_hidden_hypotl
#define ldexpl hidden_ldexpl
#define __DECL_SIMD_hidden_ldexpl
#define logl hidden_logl
#define __DECL_SIMD_hidden_logl
#define log10l hidden_log10l
#define __DECL_SIMD_hidden_log10l
#define modfl hidden_modfl
#define __DECL_SIMD_hidden_modfl
#define powl hidden_powl
#define __DECL_SIMD_hidden_powl
#define sinl hidden_sinl
#define __DECL_SIMD_hidden_sinl
#define sinhl hidden_sinhl
#define __DECL_SIMD_hidden_sinhl
#define sqrtl hidden_sqrtl
#define __DECL_SIMD_hidden_sqrtl
#define tanl hidden_tanl
#define __DECL_SIMD_hidden_tanl
#define tanhl hidden_tanhl
#define __DECL_SIMD_hidden_tanhl
#include_next <math.h>
#undef acosl
#undef asinl
#undef atanl
#undef atan2l
#undef ceill
#undef cosl
#undef coshl
#undef expl
#undef fabsl
#undef floorl
#undef fmodl
#undef frexpl
#undef hypotl
#undef ldexpl
#undef logl
#undef log10l
#undef modfl
#undef powl
#undef sinl
#undef sinhl
#undef sqrtl
#undef tanl
#undef tanhl

#ifdef __cplusplus
extern "C" long double hypotl(long double, long double);
extern "C" long double coshl(long double);
#else
long double coshl(long double);
#endif
#define coshl(x) ((long double)cosh((double)(x)))
#define tanhl(x) ((long double)tanh((double)(x)))

#endif
