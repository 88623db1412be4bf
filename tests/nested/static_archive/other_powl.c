/* SPDX-License-Identifier: MIT */
/* Another archive's powl, to link beside ldshim's. */
long double powl(long double x, long double y) {
  (void)x;
  (void)y;
  return 42;
}
