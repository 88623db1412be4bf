// Declarations of the library's entry points for test programs, under names
// of their own in namespace `lib`, bound by assembler label to the exported
// symbols. On targets where long double is binary64 the C library's math
// header can redirect `sinl` to `sin`; a call of lib::sinl always reaches the
// symbol `sinl`, whatever that header does, so tests may include it freely.
#pragma once

#define LDSHIM_STRINGIFY_(x) #x
#define LDSHIM_STRINGIFY(x) LDSHIM_STRINGIFY_(x)
#define LDSHIM_SYMBOL(name) __asm__(LDSHIM_STRINGIFY(__USER_LABEL_PREFIX__) #name)

namespace lib {

long double fabsl(long double) noexcept LDSHIM_SYMBOL(fabsl);
long double acosl(long double) noexcept LDSHIM_SYMBOL(acosl);
long double asinl(long double) noexcept LDSHIM_SYMBOL(asinl);
long double atanl(long double) noexcept LDSHIM_SYMBOL(atanl);
long double atan2l(long double, long double) noexcept LDSHIM_SYMBOL(atan2l);
long double ceill(long double) noexcept LDSHIM_SYMBOL(ceill);
long double cosl(long double) noexcept LDSHIM_SYMBOL(cosl);
long double coshl(long double) noexcept LDSHIM_SYMBOL(coshl);
long double expl(long double) noexcept LDSHIM_SYMBOL(expl);
long double floorl(long double) noexcept LDSHIM_SYMBOL(floorl);
long double fmodl(long double, long double) noexcept LDSHIM_SYMBOL(fmodl);
long double frexpl(long double, int *) noexcept LDSHIM_SYMBOL(frexpl);
long double sqrtl(long double) noexcept LDSHIM_SYMBOL(sqrtl);
long double hypotl(long double, long double) noexcept LDSHIM_SYMBOL(hypotl);
long double ldexpl(long double, int) noexcept LDSHIM_SYMBOL(ldexpl);
long double logl(long double) noexcept LDSHIM_SYMBOL(logl);
long double log10l(long double) noexcept LDSHIM_SYMBOL(log10l);
long double modfl(long double, long double *) noexcept LDSHIM_SYMBOL(modfl);
long double powl(long double, long double) noexcept LDSHIM_SYMBOL(powl);
long double sinl(long double) noexcept LDSHIM_SYMBOL(sinl);
long double sinhl(long double) noexcept LDSHIM_SYMBOL(sinhl);
long double tanl(long double) noexcept LDSHIM_SYMBOL(tanl);
long double tanhl(long double) noexcept LDSHIM_SYMBOL(tanhl);

}  // namespace lib
