// QUENVALE: gives actions to the corners and edge midpoints of the screen.
// Start-up, loop and shutdown are in startup.cpp; the corner engine in
// corner_dispatch.cpp and the actions beside it. Arguments are ignored and
// the exit code is always 1.
#include <stdio.h>

#include "startup.h"

int main(void) {
  if (QuenvaleStart()) QuenvaleRun();
  QuenvaleStop();
  return 1;
}
