// The client side's shared steps; see client_call.h.
//
// The bounded wait: the calling thread blocks in DosReadQueue (DCWW_WAIT)
// on its reply queue, and a watcher thread ends the wait when the agent's
// process ends or the call's bound passes, by writing a wake element of
// its own into that queue (a request code no reply carries). The bound is
// counted on the layer's clock (WinGetCurrentTime), so that it follows a
// clock that tests drive by hand.
#include "client_call.h"

#include <poll.h>
#include <signal.h>
#include <stdio.h>
#include <sys/eventfd.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <thread>

namespace {

// The watcher's element; the agent's replies carry request code 0.
constexpr ULONG kWakeCode = 0x57414b45;
// How often the watcher looks at the clock: time driven by hand moves
// without waking anyone.
constexpr int kClockLookMs = 250;

// A zombie counts as gone: it will never answer.
bool process_alive(PID pid) {
  if (pid == 0) return false;
  if (::kill(static_cast<pid_t>(pid), 0) != 0 && errno != EPERM) return false;
  char path[64];
  snprintf(path, sizeof path, "/proc/%u/stat", static_cast<unsigned>(pid));
  FILE* file = fopen(path, "r");
  if (!file) return true;
  char state = '?';
  // "pid (comm) state": comm may hold spaces, so find its closing bracket.
  int c;
  while ((c = fgetc(file)) != EOF && c != ')') {
  }
  if (c == ')' && fscanf(file, " %c", &state) != 1) state = '?';
  fclose(file);
  return state != 'Z' && state != 'X';
}

// A descriptor that becomes readable when the process ends; -1 where the
// kernel offers none (the watcher then asks after the process itself).
int process_end_fd(PID pid) {
#ifdef SYS_pidfd_open
  return static_cast<int>(::syscall(SYS_pidfd_open, static_cast<pid_t>(pid), 0));
#else
  (void)pid;
  return -1;
#endif
}

class ReplyWatcher {
 public:
  ReplyWatcher(const AGENTCALL* call, ULONG limit_seconds)
      : m_call(call), m_limit_ms(uint64_t{limit_seconds} * 1000), m_process(process_end_fd(call->pidAgent)) {
    m_stop = ::eventfd(0, EFD_CLOEXEC);
    if (m_stop < 0) return;
    try {
      m_thread = std::thread([this] { watch(); });
    } catch (...) {
      // No watcher, no bounded wait: the caller gives up at once.
    }
  }
  ~ReplyWatcher() {
    if (m_thread.joinable()) {
      uint64_t one = 1;
      while (::write(m_stop, &one, sizeof one) < 0 && errno == EINTR) {
      }
      m_thread.join();
    }
    if (m_stop >= 0) ::close(m_stop);
    if (m_process >= 0) ::close(m_process);
  }
  ReplyWatcher(const ReplyWatcher&) = delete;
  ReplyWatcher& operator=(const ReplyWatcher&) = delete;

  bool watching() const { return m_thread.joinable(); }

 private:
  bool time_is_up() const { return ULONG(WinGetCurrentTime(0) - m_call->msStart) >= m_limit_ms; }

  void watch() {
    for (;;) {
      pollfd fds[2] = {{m_stop, POLLIN, 0}, {m_process, POLLIN, 0}};
      int ready = ::poll(fds, m_process >= 0 ? 2 : 1, kClockLookMs);
      if (ready < 0 && errno != EINTR) break;
      if (ready > 0 && fds[0].revents) return;  // the reader has its reply
      if (ready > 0 && fds[1].revents) break;   // the agent's process ended
      if (time_is_up() || (m_process < 0 && !process_alive(m_call->pidAgent))) break;
    }
    DosWriteQueue(m_call->hqReply, kWakeCode, 0, NULL, 0);
  }

  const AGENTCALL* m_call;
  uint64_t m_limit_ms;
  int m_process;    // readable once the agent's process ends; -1 without
  int m_stop = -1;  // eventfd, readable once the reader no longer waits
  std::thread m_thread;
};

}  // namespace

void BeginAgentCall(AGENTCALL* call) {
  *call = AGENTCALL{};
  call->msStart = WinGetCurrentTime(0);
}

void ReleaseAgentCall(AGENTCALL* call) {
  if (call->hqReply) DosCloseQueue(call->hqReply);
  if (call->hqMain) DosCloseQueue(call->hqMain);
  if (call->pBlock) DosFreeMem(call->pBlock);
  call->hqReply = 0;
  call->hqMain = 0;
  call->pBlock = NULL;
}

BOOL AwaitAgentReply(const AGENTCALL* call, PVOID pName, ULONG ulLimitSeconds, AGENTREPLY* reply) {
  ReplyWatcher watcher(call, ulLimitSeconds);
  if (!watcher.watching()) return FALSE;
  for (;;) {
    REQUESTDATA request = {};
    ULONG length = 0;
    PVOID data = NULL;
    BYTE priority = 0;
    if (DosReadQueue(call->hqReply, &request, &length, &data, 0, DCWW_WAIT, &priority, 0) != NO_ERROR) return FALSE;
    if (request.ulData == kWakeCode) return FALSE;  // the agent ended, or the bound passed
    // A late reply to a request someone gave up on, posted before ours.
    if (data != pName) continue;
    reply->ulValue = length;
    reply->pData = data;
    return TRUE;
  }
}
