// A module for the module-lookup tests: two entry points, one of them also
// reachable by ordinal.
#include "os2.h"

extern "C" {

int SampleAnswer() { return 42; }
int SampleOther() { return 7; }

}  // extern "C"

// Declared with extern "C" directly: a const table inside a linkage block
// would get internal linkage and stay invisible to dlsym.
OS2_EXTERN_C const MODORDINAL OS2_ORDINAL_TABLE[] = {{5, "SampleAnswer"}, {9, "SampleMissing"}, {0, nullptr}};
