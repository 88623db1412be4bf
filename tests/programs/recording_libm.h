/* SPDX-License-Identifier: MIT */
// A test-only stand-in for the platform's math library. It defines each
// double function this build's entry points forward to, generated from the
// entry-point lists (tests/programs/list_rows.cmake), and with C99's
// functions nexttoward too; and the double forms of the computed members,
// fabs and hypot, which the library must never call. Each call is recorded,
// raises one exception flag, sets errno (or, for half of them, leaves it
// alone), and returns a value that belongs to that function alone, so a test
// can tell which function ran, with what, and whether its effects reached the
// caller unchanged.
#pragma once

#include <cstddef>

namespace recording {

struct Call {
  const char *function;       // platform name, e.g. "atan2"
  double args[3];             // the double arguments, in order
  long long int_arg;          // ldexp's, scalbn's or scalbln's exponent
  const void *pointer;        // frexp's, modf's or remquo's out-parameter, nan's tag
  unsigned char watched[16];  // the watched object's bytes at call time
  long double long_double_arg;  // nexttoward's direction, as it came
};

// What each function does besides recording the call.
struct Signature {
  double result;
  int errno_value;        // 0: errno is left as it was
  int exception_flag;     // one FE_* flag, raised with feraiseexcept
  int exponent;           // written through frexp's or remquo's pointer
  double integral_part;   // written through modf's pointer
};

}  // namespace recording

extern "C" {

// Forget the recorded calls.
void recording_reset();
// Copy `size` bytes (at most 16) of the object at `object` into each later
// record, to show what the caller's object held while the platform ran.
void recording_watch(const void *object, std::size_t size);
std::size_t recording_count();
const recording::Call *recording_call(std::size_t index);
// The effects of the named function; null for a name it does not define.
const recording::Signature *recording_signature(const char *function);

}  // extern "C"
