// SPDX-License-Identifier: MIT
// The same caller compiled as C++, through <cmath> alone, where a call of an
// undeclared function is always an error.
#include "caller.c"
