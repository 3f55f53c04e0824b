// Workplace Shell object services reached through PM. They fail cleanly
// until the shell host is reachable; the shell service replaces this file.
#include "pm/messages.h"

extern "C" {

HOBJECT APIENTRY WinQueryObject(PCSZ) { return os2::pm::fail(PMERR_NOT_SUPPORTED, HOBJECT{0}); }

BOOL APIENTRY WinSetObjectData(HOBJECT, PCSZ) { return os2::pm::fail(PMERR_NOT_SUPPORTED, FALSE); }

}  // extern "C"
