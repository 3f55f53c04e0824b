// Ends a PM program cleanly on SIGTERM, SIGINT or SIGHUP, as a session
// manager's end or Ctrl+C asks: the signals are blocked in every thread and
// one watcher thread takes them with sigwait and posts WM_QUIT to the
// program's message queue, so that its ordinary shutdown runs on its own
// thread (window positions saved, exit list run at exit) and nothing is
// left half-written by a handler. A second signal, should the program not
// end, ends it the way the signal would have.
#pragma once

#include "os2/win.h"

namespace os2::pm {

// Call first in main, before any thread starts, so all threads inherit
// the blocked signals.
void block_stop_signals();
// Starts the watcher; it posts WM_QUIT to `hmq` on the first signal.
void watch_stop_signals(HMQ hmq);

}  // namespace os2::pm
