/* SPDX-License-Identifier: MIT */
/* Calls sinl alone: linked with the static archive, it must take only the
   archive's sinl member, and with it only the platform's sin. */
#include <stdio.h>

long double sinl(long double); /* not <math.h>, which may rename it to sin */

int main(int argc, char **argv) {
  (void)argv;
  printf("sinl(%d) = %a\n", argc, (double)sinl(argc));
  return 0;
}
