// SPDX-License-Identifier: MIT
// The same C++ program with <math.h> included ahead of <cmath>.
#include <math.h>
#include "calls_cmath.cpp"
