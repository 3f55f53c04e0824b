// Turning stop signals into WM_QUIT; see stop_signals.h.
#include "stop_signals.h"

#include <pthread.h>
#include <signal.h>

#include <thread>

namespace os2::wps {

namespace {

// Blocking and waiting share this set; a signal that was not blocked would take its default action
// and end the process without the ordinary shutdown.
sigset_t stop_set() {
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGTERM);
  sigaddset(&set, SIGINT);
  sigaddset(&set, SIGHUP);
  return set;
}

}  // namespace

void block_stop_signals() {
  sigset_t set = stop_set();
  pthread_sigmask(SIG_BLOCK, &set, nullptr);
}

void watch_stop_signals(HMQ hmq) {
  std::thread([hmq] {
    sigset_t set = stop_set();
    int signo = 0;
    // A non-zero return is an error, not a signal, so the wait starts again.
    while (sigwait(&set, &signo) != 0) {
    }
    WinPostQueueMsg(hmq, WM_QUIT, nullptr, nullptr);
  }).detach();
}

}  // namespace os2::wps
