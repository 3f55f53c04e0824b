// QUENVALE: gives actions to the corners and edge midpoints of the screen.
// Start-up, loop and shutdown are in startup.cpp; the corner engine in
// corner_dispatch.cpp and the actions beside it. Arguments are ignored and
// the exit code is always 1. SIGTERM, SIGINT and SIGHUP close it as its
// window's Close does, position saved.
#include <stdio.h>

#include "desktop/memory_desktop.h"
#include "engine_state.h"
#include "pm/stop_signals.h"
#include "startup.h"

// Without a display server the layer runs on its in-process desktop, which nobody
// can see; say so, since the program would otherwise seem to hang.
static void TellWhereItRuns(void) {
  if (os2::desktop::memory_desktop() == nullptr) return;
  printf("Quenvale is running on the memory desktop (neither a Wayland compositor nor an X display "
         "answers); close with Ctrl+C.\n");
  fflush(stdout);
}

int main(void) {
  os2::pm::block_stop_signals();  // before any thread starts
  TellWhereItRuns();
  if (QuenvaleStart()) {
    os2::pm::watch_stop_signals(Hmq);
    QuenvaleRun();
  }
  QuenvaleStop();
  return 1;
}
