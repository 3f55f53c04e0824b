// Process identity from /proc; see process_identity.h.
#include "dos/ipc/process_identity.h"

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <vector>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace os2::ipc {

namespace {

// getpid() is a system call; shared memory and queues ask on every call.
// A forked child learns its own at once.
std::atomic<pid_t> g_pid{0};

void forget_pid_in_child() { g_pid.store(0, std::memory_order_relaxed); }

}  // namespace

PID current_process_id() {
  pid_t pid = g_pid.load(std::memory_order_relaxed);
  if (pid == 0) {
    static const bool registered = pthread_atfork(nullptr, nullptr, forget_pid_in_child) == 0;
    pid = ::getpid();
    if (registered) g_pid.store(pid, std::memory_order_relaxed);
  }
  return static_cast<PID>(pid);
}

// Read with plain system calls: giving a block asks this of its receiver
// on every call, and a sweep of every holder.
uint64_t process_start_time(PID pid) {
  if (pid == 0) return 0;
  char path[32];
  std::snprintf(path, sizeof path, "/proc/%u/stat", static_cast<unsigned>(pid));
  int fd = ::open(path, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return 0;
  char line[1024];
  ssize_t got;
  while ((got = ::read(fd, line, sizeof line - 1)) < 0 && errno == EINTR) {
  }
  ::close(fd);
  if (got <= 0) return 0;
  line[got] = '\0';
  // The command name may hold spaces and parentheses; fields resume after
  // the last ')'. Then: state, and the start time is the 20th field on.
  const char* close = std::strrchr(line, ')');
  if (!close) return 0;
  const char* field = close + 1;
  auto next_field = [&] {
    while (*field == ' ') ++field;
    const char* start = field;
    while (*field && *field != ' ') ++field;
    return start;
  };
  char state = *next_field();
  if (state == 'Z' || state == 'X' || state == 'x') return 0;
  for (int i = 0; i < 18; ++i) next_field();
  const char* start_field = next_field();
  uint64_t start = std::strtoull(start_field, nullptr, 10);
  return start ? start : 1;
}

namespace {

struct KnownProcess {
  PID pid;
  int end_fd;  // pidfd: readable once the process has ended
  uint64_t start_time;
};

constexpr size_t kKnownProcesses = 8;

bool has_ended(int end_fd) {
  pollfd ended{end_fd, POLLIN, 0};
  int ready;
  while ((ready = ::poll(&ended, 1, 0)) < 0 && errno == EINTR) {
  }
  return ready != 0;
}

}  // namespace

uint64_t living_process_start_time(PID pid) {
  static std::mutex mutex;
  static auto* known = new std::vector<KnownProcess>;  // never destroyed: threads may outlive exit
  if (pid == 0) return 0;
  std::lock_guard lock(mutex);
  auto it = std::find_if(known->begin(), known->end(), [&](const KnownProcess& p) { return p.pid == pid; });
  if (it != known->end()) {
    if (!has_ended(it->end_fd)) return it->start_time;
    ::close(it->end_fd);
    known->erase(it);
  }
  // The descriptor first: if it still shows the process running after its
  // start time was read, that start time is this process's, not a
  // successor's under the same pid.
  int end_fd = static_cast<int>(::syscall(SYS_pidfd_open, static_cast<pid_t>(pid), 0));
  uint64_t start = process_start_time(pid);
  if (end_fd < 0) return start;
  if (start == 0 || has_ended(end_fd)) {
    ::close(end_fd);
    return 0;
  }
  if (known->size() >= kKnownProcesses) {
    ::close(known->front().end_fd);
    known->erase(known->begin());
  }
  known->push_back({pid, end_fd, start});
  return start;
}

bool process_alive(PID pid, uint64_t start_time) {
  uint64_t now = process_start_time(pid);
  return now != 0 && now == start_time;
}

}  // namespace os2::ipc
