/* SPDX-License-Identifier: MIT */
// Helpers for tests that compare long-double results bit for bit, in either
// long-double format: binary64 (the target, -mlong-double-64) or x87 80-bit.
// Nothing here prints a long double through iostream or printf, whose
// long-double formats differ from the one these programs are built with.
#pragma once

#include <array>
#include <bit>
#include <cerrno>
#include <cfenv>
#include <cfloat>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace test {

inline constexpr bool kLongDoubleIsBinary64 = LDBL_MANT_DIG == DBL_MANT_DIG;
static_assert(kLongDoubleIsBinary64 || (LDBL_MANT_DIG == 64 && sizeof(long double) >= 10),
              "the tests need long double to be binary64 or the x87 80-bit format; on 32-bit PowerPC it is "
              "IBM's 128-bit format unless -mlong-double-64 is given: build with -mlong-double-64 (in "
              "CMAKE_C_FLAGS and CMAKE_CXX_FLAGS, or in the toolchain file), or without the tests "
              "(-DLDSHIM_BUILD_TESTS=OFF)");

// On 32-bit x86 a function returns a binary64 long double in the x87
// register st(0), and loading a signalling NaN there raises invalid and makes
// it quiet: no function returns one, the platform's fabs included.
#if defined(__i386__)
inline constexpr bool kReturnQuietsSignallingNaNs = kLongDoubleIsBinary64;
#else
inline constexpr bool kReturnQuietsSignallingNaNs = false;
#endif

// Bytes of a long double that carry its value (the x87 format pads 10 to 16).
inline constexpr std::size_t kValueBytes = kLongDoubleIsBinary64 ? sizeof(double) : 10;

using Bytes = std::array<unsigned char, sizeof(long double)>;

inline Bytes bytes_of(long double x) {
  Bytes b{};
  std::memcpy(b.data(), &x, kValueBytes);
  return b;
}

inline bool same_bits(long double a, long double b) { return bytes_of(a) == bytes_of(b); }

inline std::uint64_t double_bits(double x) { return std::bit_cast<std::uint64_t>(x); }

// NaN encodings. Most processors follow IEEE 754-2008: a NaN whose top
// fraction bit is set is quiet. MIPS's legacy encoding, which Debian's mips
// and mipsel use, is the other way round. The platform's own quiet NaN says
// which holds here.
inline constexpr std::uint64_t kNaNExponent = 0x7ff0000000000000;
inline constexpr std::uint64_t kTopFractionBit = 0x0008000000000000;
inline constexpr std::uint64_t kSignBit = 0x8000000000000000;
inline bool top_fraction_bit_means_quiet() {
  return (double_bits(std::numeric_limits<double>::quiet_NaN()) & kTopFractionBit) != 0;
}

// The binary64 pattern of a NaN of the given kind, sign and payload (the low
// 51 bits; a NaN whose remaining fraction would be zero gets payload 1, so
// that it is not an infinity).
inline std::uint64_t nan_bits(bool quiet, bool negative, std::uint64_t payload) {
  std::uint64_t bits = kNaNExponent | (payload & (kTopFractionBit - 1)) | (negative ? kSignBit : 0);
  if (quiet == top_fraction_bit_means_quiet()) bits |= kTopFractionBit;
  if ((bits & ~(kNaNExponent | kSignBit)) == 0) bits |= 1;
  return bits;
}

// The value's bytes in hex, most significant first: safe to print anywhere.
inline std::string hex(long double x) {
  const Bytes b = bytes_of(x);
  static const char digits[] = "0123456789abcdef";
  std::string s = "0x";
  for (std::size_t i = 0; i < kValueBytes; ++i) {
    const std::size_t k = std::endian::native == std::endian::little ? kValueBytes - 1 - i : i;
    s += digits[b[k] >> 4];
    s += digits[b[k] & 15];
  }
  return s;
}

// The long double with the value of the binary64 pattern `bits`, keeping a
// NaN's sign, payload and signalling bit (which a conversion would quiet).
inline long double from_double_bits(std::uint64_t bits) {
  if constexpr (kLongDoubleIsBinary64) {
    long double x;
    std::memcpy(&x, &bits, sizeof x);
    return x;
  } else {
    const bool not_finite = ((bits >> 52) & 0x7ff) == 0x7ff;
    if (!not_finite) return std::bit_cast<double>(bits);  // exact
    const std::uint64_t mantissa = (std::uint64_t{1} << 63) | ((bits & ((std::uint64_t{1} << 52) - 1)) << 11);
    const std::uint16_t sign_exponent = static_cast<std::uint16_t>(((bits >> 63) << 15) | 0x7fff);
    Bytes b{};
    std::memcpy(b.data(), &mantissa, 8);
    std::memcpy(b.data() + 8, &sign_exponent, 2);
    long double x;
    std::memcpy(&x, b.data(), sizeof x);
    return x;
  }
}

// For the x87 format: `x` with its low mantissa bits (those below double's
// precision) replaced by `extra`. Identity in binary64 and for non-finite x.
inline long double with_extra_bits(long double x, std::uint64_t extra) {
  if constexpr (kLongDoubleIsBinary64) {
    return x;
  } else {
    Bytes b = bytes_of(x);
    std::uint16_t sign_exponent;
    std::memcpy(&sign_exponent, b.data() + 8, 2);
    if ((sign_exponent & 0x7fff) == 0x7fff || (sign_exponent & 0x7fff) == 0) return x;
    std::uint64_t mantissa;
    std::memcpy(&mantissa, b.data(), 8);
    mantissa = (mantissa & ~std::uint64_t{0x7ff}) | (extra & 0x7ff);
    std::memcpy(b.data(), &mantissa, 8);
    long double y;
    std::memcpy(&y, b.data(), sizeof y);
    return y;
  }
}

// Zeros, infinities, quiet and signalling NaNs with payloads and either sign,
// subnormals, the extremes and a few ordinary values; in the x87 format also
// values beyond double's range and precision.
inline std::vector<long double> special_values() {
  const std::uint64_t quiet = double_bits(std::numeric_limits<double>::quiet_NaN());
  const std::uint64_t signalling = double_bits(std::numeric_limits<double>::signaling_NaN());
  const std::uint64_t patterns[] = {
      0x0000000000000000, 0x8000000000000000,  // zeros
      0x7ff0000000000000, 0xfff0000000000000,  // infinities
      quiet, quiet ^ kSignBit,                 // the platform's quiet NaN, either sign
      nan_bits(true, false, 0xdeadbeef), nan_bits(true, true, 0x4000000000123),  // quiet NaNs with payloads
      signalling, signalling ^ kSignBit,       // the platform's signalling NaN, either sign
      nan_bits(false, false, 0x4000000c0ffee), nan_bits(false, true, 0x7ffffffffffff),  // signalling, payloads
      0x0000000000000001, 0x8000000000000001,  // smallest subnormals
      0x000fffffffffffff, 0x800fffffffffffff,  // largest subnormals
      0x0008000000000000, 0x0000000000abcdef,  // other subnormals
      0x0010000000000000, 0x8010000000000000,  // smallest normals
      0x7fefffffffffffff, 0xffefffffffffffff,  // largest finite
      0x3ff0000000000000, 0xbff0000000000000,  // 1, -1
      0x3fe0000000000000, 0x4000000000000000,  // 0.5, 2
      0x400921fb54442d18, 0x3ff921fb54442d18,  // pi, pi/2
      0x4330000000000000, 0x4340000000000001,  // 2^52, 2^53 + 2
      0x3cb0000000000000, 0x408633ce8fb9f87e,  // 2^-52, near exp's overflow
  };
  std::vector<long double> values;
  for (std::uint64_t p : patterns) values.push_back(from_double_bits(p));
  if constexpr (!kLongDoubleIsBinary64) {
    values.push_back(LDBL_MAX);
    values.push_back(-LDBL_MAX);
    values.push_back(LDBL_MIN);
    values.push_back(LDBL_TRUE_MIN);
    values.push_back(1.0L + LDBL_EPSILON);
    values.push_back(with_extra_bits(1.0L, 0x400));  // exactly halfway
    values.push_back(with_extra_bits(1.0L, 0x401));
    values.push_back(with_extra_bits(-DBL_MAX, 0x7ff));  // rounds beyond DBL_MAX
  }
  return values;
}

// Random long doubles: bit patterns over the whole binary64 range (NaNs and
// infinities included) or values uniform in [-range, range], in the x87
// format with random bits below double's precision.
class RandomValues {
 public:
  explicit RandomValues(std::uint64_t seed) : engine_(seed) {}

  long double any_bits() { return with_extra_bits(from_double_bits(engine_()), engine_()); }

  long double uniform(double range) {
    std::uniform_real_distribution<double> d(-range, range);
    return with_extra_bits(d(engine_), engine_());
  }

  int any_int() { return static_cast<int>(static_cast<std::uint32_t>(engine_())); }

  int int_in(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(engine_); }

 private:
  std::mt19937_64 engine_;
};

// errno and the exception flags, as a call finds or leaves them.
struct State {
  int errno_value;
  int flags;
};

// States to start calls from, so that a function that clears errno or the
// flags (which no platform function does) is caught: the clean state, and
// errno and some flags already set.
inline constexpr State kStartStates[] = {
    {0, 0},
    {EDOM, FE_INEXACT},
    {ERANGE, FE_OVERFLOW | FE_INEXACT},
    {EILSEQ, FE_INVALID | FE_DIVBYZERO},
    {12345, FE_UNDERFLOW},
    {ERANGE, FE_ALL_EXCEPT},
};

// The start state for the k-th input of a comparison.
inline const State &start_state(std::size_t k) { return kStartStates[k % std::size(kStartStates)]; }

// Sets errno and the flags to `state`, and returns the state as set: C allows
// feraiseexcept to raise inexact along with overflow or underflow (glibc on
// ARM does), so the flags set may be more than those asked for.
inline State enter_state(const State &state) {
  std::feclearexcept(FE_ALL_EXCEPT);
  std::feraiseexcept(state.flags);
  errno = state.errno_value;
  return {errno, std::fetestexcept(FE_ALL_EXCEPT)};
}

// What a call left behind: its result and errno and the exception flags
// after it, from the state it started in.
struct Outcome {
  long double result;
  long double second;  // frexp's exponent or modf's integral part, else 0
  int errno_value;
  int flags;
  State start;  // as entered (not compared: both sides of a comparison share it)

  bool operator==(const Outcome &o) const {
    return same_bits(result, o.result) && same_bits(second, o.second) && errno_value == o.errno_value &&
           flags == o.flags;
  }
};

inline std::string describe(const Outcome &o) {
  return "result " + hex(o.result) + ", second " + hex(o.second) + ", errno " + std::to_string(o.errno_value) +
         ", flags " + std::to_string(o.flags);
}

// Runs `call` from `start` (by default errno 0 and no flags). The arguments
// are read through volatile inside `call` by its callers, so that their
// conversions happen inside the window.
template <typename Call>
Outcome observe(Call call, const State &start = kStartStates[0]) {
  const State entered = enter_state(start);
  long double second = 0;
  const long double result = call(second);
  const int errno_value = errno;
  const int flags = std::fetestexcept(FE_ALL_EXCEPT);
  return {result, second, errno_value, flags, entered};
}

// Whether arithmetic here raises the exception flags. Where floating point is
// done in software (ARM's soft-float convention), it raises none, though
// feraiseexcept and fetestexcept still work; tests of the flags that
// arithmetic raises then say so and check the rest.
inline bool arithmetic_raises_flags() {
  std::feclearexcept(FE_ALL_EXCEPT);
  volatile double one = 1, zero = 0;
  volatile double quotient = one / zero;
  static_cast<void>(quotient);
  const bool raised = std::fetestexcept(FE_DIVBYZERO) != 0;
  std::feclearexcept(FE_ALL_EXCEPT);
  return raised;
}

// For tests of the flags that arithmetic raises: whether they can be
// checked here; where not, says so in the test's output, naming what goes
// unchecked.
inline bool arithmetic_flags_checkable(const char *unchecked) {
  const bool raises = arithmetic_raises_flags();
  if (!raises) {
    std::printf("[   NOTE   ] arithmetic raises no exception flags on this target (software floating point): %s\n",
                unchecked);
  }
  return raises;
}

// Whether arithmetic here follows the rounding mode (soft-float arithmetic
// may round to nearest whatever the mode).
inline bool arithmetic_follows_rounding_mode() {
  const int saved = std::fegetround();
  if (std::fesetround(FE_UPWARD) != 0) return false;
  volatile double one = 1, tiny = 0x1p-60;
  const bool upward = one + tiny > 1;
  std::fesetround(saved);
  return upward;
}

}  // namespace test
