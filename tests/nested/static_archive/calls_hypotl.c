/* SPDX-License-Identifier: MIT */
/* Calls hypotl alone: linked with the static archive, it must take the
   archive's hypotl member and the fabsl and sqrtl members it calls by name,
   and with them only the platform's sqrt. */
#include <stdio.h>

long double hypotl(long double, long double);

int main(int argc, char **argv) {
  (void)argv;
  printf("hypotl(%d, 4) = %a\n", 2 + argc, (double)hypotl(2 + argc, 4));
  return 0;
}
