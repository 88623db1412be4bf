// SPDX-License-Identifier: MIT
// A program built for binary64 long double, linked with libldshim ahead of
// the platform's libm, that also holds a library built for the platform's
// wider long double. That library's calls of powl and sinl must reach the C
// library's functions, which its references name by version; the program's
// own calls must still reach libldshim.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <math.h>

#include <cfloat>
#include <string>

#include "entry_points.h"
#include "long_double_assertions.h"

extern "C" {
double native_powl(double x, double y);
double native_sinl(double x);
int native_long_double_digits();
}

namespace {

std::string file_defining(void *address) {
  Dl_info info{};
  return address != nullptr && dladdr(address, &info) != 0 ? info.dli_fname : "nothing";
}

TEST(MixedProcess, TheOtherLibraryIsBuiltForAWiderLongDouble) {
  EXPECT_GT(native_long_double_digits(), DBL_MANT_DIG);
  EXPECT_EQ(LDBL_MANT_DIG, DBL_MANT_DIG);
}

TEST(MixedProcess, TheOtherLibrarysCallsReachThePlatform) {
  // Bound to libldshim's binary64 powl, the wider arguments would be read
  // from the wrong registers or bytes: powl(2, 3) gave 1 so.
  EXPECT_EQ(native_powl(2, 3), 8.0);
  EXPECT_EQ(native_powl(10, -2), pow(10.0, -2.0));
  EXPECT_NEAR(native_sinl(0.5), 0.479425538604203, 1e-15);
}

TEST(MixedProcess, TheProgramsCallsStillReachTheLibrary) {
  for (const char *name : {"powl", "sinl"}) {
    EXPECT_NE(file_defining(dlsym(RTLD_DEFAULT, name)).find("libldshim"), std::string::npos) << name;
  }
  EXPECT_EQ(reinterpret_cast<void *>(&lib::sinl), dlsym(RTLD_DEFAULT, "sinl"));
  EXPECT_SAME_BITS(lib::powl(2, 3), 8);
  EXPECT_SAME_BITS(lib::sinl(0.5L), sin(0.5));
}

}  // namespace
