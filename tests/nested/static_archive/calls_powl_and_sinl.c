/* SPDX-License-Identifier: MIT */
/* Calls powl and sinl, linked with ldshim's archive and another that defines
   powl alone: powl comes from whichever archive the link line names first,
   sinl from ldshim's. Exits 0 if powl(2, 3) is the value EXPECTED_POWL names
   and sinl(1) is the platform's sin(1). */
#include <stdio.h>
#include <stdlib.h>

long double powl(long double, long double);
long double sinl(long double);
double sin(double);

int main(void) {
  const char *expected = getenv("EXPECTED_POWL");
  volatile long double two = 2, three = 3, one = 1;
  const long double power = powl(two, three);
  const long double sine = sinl(one);
  /* Printed as double: the C library's printf may take another long double. */
  printf("powl(2, 3) = %g, sinl(1) = %a, sin(1) = %a\n", (double)power, (double)sine, sin(one));
  return expected != NULL && power == atoi(expected) && sine == (long double)sin(one) ? 0 : 1;
}
