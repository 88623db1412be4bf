// The same caller compiled as C++, where a call of an undeclared function is
// always an error.
#include "caller.c"
