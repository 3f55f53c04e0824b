// Turning stop signals into WM_QUIT; see stop_signals.h.
#include "pm/stop_signals.h"

#include <pthread.h>
#include <signal.h>

#include <thread>

namespace os2::pm {

namespace {

sigset_t stop_set() {
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGTERM);
  sigaddset(&set, SIGINT);
  sigaddset(&set, SIGHUP);
  return set;
}

int next_signal(const sigset_t& set) {
  int signo = 0;
  // sigwait returns an error number on failure, and signo is meaningful only after zero.
  while (sigwait(&set, &signo) != 0) {
  }
  return signo;
}

}  // namespace

void block_stop_signals() {
  sigset_t set = stop_set();
  pthread_sigmask(SIG_BLOCK, &set, nullptr);
}

void watch_stop_signals(HMQ hmq) {
  // Detached, the watcher outlives this call, so it copies hmq.
  std::thread([hmq] {
    sigset_t set = stop_set();
    next_signal(set);
    WinPostQueueMsg(hmq, WM_QUIT, nullptr, nullptr);
    // May differ from the first: SIGINT, then SIGTERM, ends the process by SIGTERM.
    int signo = next_signal(set);
    ::signal(signo, SIG_DFL);
    // raise targets this thread, so unblocking here suffices; still blocked, the signal would just
    // stay pending.
    sigset_t one;
    sigemptyset(&one);
    sigaddset(&one, signo);
    pthread_sigmask(SIG_UNBLOCK, &one, nullptr);
    ::raise(signo);
  }).detach();
}

}  // namespace os2::pm
