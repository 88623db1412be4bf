/* SPDX-License-Identifier: MIT */
/* A program that calls none of ldshim's names: linked with -lm, it must not
   need the library. */
#include <math.h>
#include <stdio.h>

int main(void)
{
	volatile double x = 0.5;
	printf("sin(0.5) = %a\n", sin(x));
	return 0;
}
