/* SPDX-License-Identifier: MIT */
/* Stands in for the <math.h> of a C library built without long-double math
   (uClibc-ng so configured, say): the platform's own header, with every one
   of the long-double functions this library supplies renamed out of the way
   (and glibc's vector-variant markers for the renamed names defined empty).
   Two of them are function-like macros, as a C library may give them: tanhl
   alone, and coshl beside its declaration. They are hidden from C++ too:
   this machine's <cmath> names C99's long-double functions (`using
   ::acoshl;`), as a C++ library configured where they are declared does. */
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
/* C99's other long-double functions. */
#define acoshl hidden_acoshl
#define __DECL_SIMD_hidden_acoshl
#define asinhl hidden_asinhl
#define __DECL_SIMD_hidden_asinhl
#define atanhl hidden_atanhl
#define __DECL_SIMD_hidden_atanhl
#define cbrtl hidden_cbrtl
#define __DECL_SIMD_hidden_cbrtl
#define copysignl hidden_copysignl
#define __DECL_SIMD_hidden_copysignl
#define erfl hidden_erfl
#define __DECL_SIMD_hidden_erfl
#define erfcl hidden_erfcl
#define __DECL_SIMD_hidden_erfcl
#define exp2l hidden_exp2l
#define __DECL_SIMD_hidden_exp2l
#define expm1l hidden_expm1l
#define __DECL_SIMD_hidden_expm1l
#define fdiml hidden_fdiml
#define __DECL_SIMD_hidden_fdiml
#define fmal hidden_fmal
#define __DECL_SIMD_hidden_fmal
#define fmaxl hidden_fmaxl
#define __DECL_SIMD_hidden_fmaxl
#define fminl hidden_fminl
#define __DECL_SIMD_hidden_fminl
#define ilogbl hidden_ilogbl
#define __DECL_SIMD_hidden_ilogbl
#define lgammal hidden_lgammal
#define __DECL_SIMD_hidden_lgammal
#define llrintl hidden_llrintl
#define __DECL_SIMD_hidden_llrintl
#define llroundl hidden_llroundl
#define __DECL_SIMD_hidden_llroundl
#define log1pl hidden_log1pl
#define __DECL_SIMD_hidden_log1pl
#define log2l hidden_log2l
#define __DECL_SIMD_hidden_log2l
#define logbl hidden_logbl
#define __DECL_SIMD_hidden_logbl
#define lrintl hidden_lrintl
#define __DECL_SIMD_hidden_lrintl
#define lroundl hidden_lroundl
#define __DECL_SIMD_hidden_lroundl
#define nanl hidden_nanl
#define __DECL_SIMD_hidden_nanl
#define nearbyintl hidden_nearbyintl
#define __DECL_SIMD_hidden_nearbyintl
#define nextafterl hidden_nextafterl
#define __DECL_SIMD_hidden_nextafterl
#define nexttowardl hidden_nexttowardl
#define __DECL_SIMD_hidden_nexttowardl
#define remainderl hidden_remainderl
#define __DECL_SIMD_hidden_remainderl
#define remquol hidden_remquol
#define __DECL_SIMD_hidden_remquol
#define rintl hidden_rintl
#define __DECL_SIMD_hidden_rintl
#define roundl hidden_roundl
#define __DECL_SIMD_hidden_roundl
#define scalblnl hidden_scalblnl
#define __DECL_SIMD_hidden_scalblnl
#define scalbnl hidden_scalbnl
#define __DECL_SIMD_hidden_scalbnl
#define tgammal hidden_tgammal
#define __DECL_SIMD_hidden_tgammal
#define truncl hidden_truncl
#define __DECL_SIMD_hidden_truncl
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
#undef acoshl
#undef asinhl
#undef atanhl
#undef cbrtl
#undef copysignl
#undef erfl
#undef erfcl
#undef exp2l
#undef expm1l
#undef fdiml
#undef fmal
#undef fmaxl
#undef fminl
#undef ilogbl
#undef lgammal
#undef llrintl
#undef llroundl
#undef log1pl
#undef log2l
#undef logbl
#undef lrintl
#undef lroundl
#undef nanl
#undef nearbyintl
#undef nextafterl
#undef nexttowardl
#undef remainderl
#undef remquol
#undef rintl
#undef roundl
#undef scalblnl
#undef scalbnl
#undef tgammal
#undef truncl

#ifdef __cplusplus
extern "C" long double coshl(long double);
#else
long double coshl(long double);
#endif
#define coshl(x) ((long double)cosh((double)(x)))
#define tanhl(x) ((long double)tanh((double)(x)))

#endif
