// Ends the shell host cleanly on SIGTERM, SIGINT or SIGHUP: the signals are
// blocked in every thread and one watcher thread takes them with sigwait
// and posts WM_QUIT to the host's PM queue, so the ordinary shutdown runs.
#pragma once

#include "os2/win.h"

namespace os2::wps {

// Call first in main, before any thread starts, so all threads inherit
// the blocked signals.
void block_stop_signals();
// Starts the watcher; it posts WM_QUIT to `hmq` on the first signal.
void watch_stop_signals(HMQ hmq);

}  // namespace os2::wps
