// os2_process_end_fd: descriptors of other processes that become readable
// when those end, kept by each thread for its next call to the same
// server. A client that waits for a reply polls one beside the reply
// queue, so a server that dies fails the call at once.
#include <sys/syscall.h>
#include <unistd.h>

#include <array>

#include "os2/dos.h"

namespace {

struct EndFd {
  PID pid = 0;
  int fd = -1;
};

// A few servers per thread (the agent and the shell host); plain values,
// so that a call made while the thread ends (the main thread's exit
// handlers) still finds them.
constexpr size_t kKept = 4;
thread_local std::array<EndFd, kKept> t_kept{};
thread_local size_t t_next = 0;  // the slot a new process takes

void forget(EndFd& kept) {
  if (kept.fd >= 0) ::close(kept.fd);
  kept = EndFd{};
}

struct Closer {
  ~Closer() {
    for (EndFd& kept : t_kept) forget(kept);
  }
};
thread_local Closer t_closer;

int open_end_fd(PID pid) {
#ifdef SYS_pidfd_open
  return static_cast<int>(::syscall(SYS_pidfd_open, static_cast<pid_t>(pid), 0));
#else
  (void)pid;
  return -1;
#endif
}

}  // namespace

extern "C" {

int os2_process_end_fd(PID pid) {
  if (pid == 0) return -1;
  for (const EndFd& kept : t_kept)
    if (kept.pid == pid && kept.fd >= 0) return kept.fd;
  static_cast<void>(&t_closer);  // made, to close them, with the thread's first descriptor
  EndFd& slot = t_kept[t_next];
  t_next = (t_next + 1) % kKept;
  forget(slot);
  slot = EndFd{pid, open_end_fd(pid)};
  return slot.fd;
}

void os2_forget_process_end_fd(PID pid) {
  for (EndFd& kept : t_kept)
    if (kept.pid == pid) forget(kept);
}

}  // extern "C"
