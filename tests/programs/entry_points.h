/* SPDX-License-Identifier: MIT */
// Declarations of the library's entry points for test programs, under names
// of their own in namespace `lib`, bound by assembler label to the exported
// symbols. On targets where long double is binary64 the C library's math
// header can redirect `sinl` to `sin`; a call of lib::sinl always reaches the
// symbol `sinl`, whatever that header does, so tests may include it freely.
// The names and prototypes come from the one list, cmake/entry_points.def,
// and with LDSHIM_C99_FUNCTIONS, cmake/c99_entry_points.def.
#pragma once

#define LDSHIM_STRINGIFY_(x) #x
#define LDSHIM_STRINGIFY(x) LDSHIM_STRINGIFY_(x)
#define LDSHIM_SYMBOL(name) __asm__(LDSHIM_STRINGIFY(__USER_LABEL_PREFIX__) #name)

namespace lib {

#define LDSHIM_COMPUTED(result, name, parameters) result name parameters noexcept LDSHIM_SYMBOL(name);
#define LDSHIM_FORWARDED(result, name, platform, parameters) LDSHIM_COMPUTED(result, name, parameters)
#include "entry_points.def"
#ifdef LDSHIM_C99_FUNCTIONS
#include "c99_entry_points.def"
#endif
#undef LDSHIM_COMPUTED
#undef LDSHIM_FORWARDED

// Every entry point's name, in the list's order.
inline const char *const kEntryPointNames[] = {
#define LDSHIM_COMPUTED(result, name, parameters) #name,
#define LDSHIM_FORWARDED(result, name, platform, parameters) #name,
#include "entry_points.def"
#ifdef LDSHIM_C99_FUNCTIONS
#include "c99_entry_points.def"
#endif
#undef LDSHIM_COMPUTED
#undef LDSHIM_FORWARDED
};

}  // namespace lib
