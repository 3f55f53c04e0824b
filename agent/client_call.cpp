// The client side's shared steps; see client_call.h.
//
// The main queue: one connection per process, opened by the first call and
// kept, so that a call costs no connect. A forked child makes its own.
//
// The bounded wait: the calling thread reads its reply queue without
// blocking and, while it is empty, waits in poll() on the queue's wait
// descriptor together with a descriptor that becomes readable when the
// agent's process ends. poll() wakes at least every kClockLookMs to look at
// the layer's clock (WinGetCurrentTime), which counts the bound, so that
// the bound follows a clock that tests drive by hand.
#include "client_call.h"

#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <stdio.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <mutex>

#include "agent_protocol.h"

namespace {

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

std::atomic<pid_t> g_process{0};

// The process's connection to the agent's main queue. Threads share it:
// each write is one element, whole.
class AgentConnection {
 public:
  // The open connection, opening one when there is none.
  bool take(HQUEUE* queue, PID* agent) {
    std::lock_guard lock(m_mutex);
    forget_if_inherited();
    if (!m_queue && DosOpenQueue(&m_agent, &m_queue, AGENT_MAIN_QUEUE) != NO_ERROR) m_queue = 0;
    *queue = m_queue;
    *agent = m_agent;
    return m_queue != 0;
  }

  // A fresh connection in place of `stale`, unless another thread made one
  // since `stale` was taken.
  bool renew(HQUEUE stale, HQUEUE* queue, PID* agent) {
    {
      std::lock_guard lock(m_mutex);
      forget_if_inherited();
      if (m_queue && m_queue == stale) {
        DosCloseQueue(m_queue);
        m_queue = 0;
      }
    }
    return take(queue, agent);
  }

 private:
  void forget_if_inherited() {
    if (m_process == CallerProcessId()) return;
    if (m_queue) DosCloseQueue(m_queue);  // the child's copy only
    m_queue = 0;
    m_process = CallerProcessId();
  }

  std::mutex m_mutex;
  HQUEUE m_queue = 0;
  PID m_agent = 0;
  PID m_process = 0;
};

AgentConnection& connection() {
  static auto* shared = new AgentConnection;  // never destroyed: calls may run while the process exits
  return *shared;
}

BOOL give_and_write(const AGENTCALL* call, ULONG code, ULONG value, PVOID data) {
  if (call->pBlock && DosGiveSharedMem(call->pBlock, call->pidAgent, PAG_WRITE) != NO_ERROR) return FALSE;
  return DosWriteQueue(call->hqMain, code, value, data, 0) == NO_ERROR;
}

bool time_is_up(const AGENTCALL* call, uint64_t limit_ms) {
  return ULONG(WinGetCurrentTime(0) - call->msStart) >= limit_ms;
}

// How long the next poll may last: until the bound passes, and never
// longer than the look at the clock.
int next_look_ms(const AGENTCALL* call, uint64_t limit_ms) {
  uint64_t spent = ULONG(WinGetCurrentTime(0) - call->msStart);
  uint64_t left = spent < limit_ms ? limit_ms - spent : 0;
  return left < kClockLookMs ? static_cast<int>(left) : kClockLookMs;
}

enum class Look { found, empty, failed };

// Reads what waits on the reply queue up to the reply that names `name`;
// replies to earlier requests are dropped on the way.
Look look_for_reply(const AGENTCALL* call, PVOID name, AGENTREPLY* reply) {
  for (;;) {
    REQUESTDATA request = {};
    ULONG length = 0;
    PVOID data = NULL;
    BYTE priority = 0;
    APIRET rc = DosReadQueue(call->hqReply, &request, &length, &data, 0, DCWW_NOWAIT, &priority, 0);
    if (rc == ERROR_QUE_EMPTY) return Look::empty;
    if (rc != NO_ERROR) return Look::failed;
    // A late reply to a request someone gave up on, posted before ours.
    if (data != name) continue;
    reply->ulValue = length;
    reply->pData = data;
    return Look::found;
  }
}

}  // namespace

PID CallerProcessId(void) {
  static const bool registered = pthread_atfork(nullptr, nullptr, [] { g_process.store(0); }) == 0;
  pid_t pid = g_process.load();
  if (pid == 0) {
    pid = ::getpid();
    if (registered) g_process.store(pid);
  }
  return static_cast<PID>(pid);
}

void BeginAgentCall(AGENTCALL* call) {
  *call = AGENTCALL{};
  call->msStart = WinGetCurrentTime(0);
}

void ReleaseAgentCall(AGENTCALL* call) {
  if (call->hqReply) DosCloseQueue(call->hqReply);
  if (call->pBlock) DosFreeMem(call->pBlock);
  call->hqReply = 0;
  call->hqMain = 0;
  call->pBlock = NULL;
}

BOOL ConnectAgent(AGENTCALL* call) { return connection().take(&call->hqMain, &call->pidAgent) ? TRUE : FALSE; }

BOOL SendAgentRequest(AGENTCALL* call, ULONG ulCode, ULONG ulValue, PVOID pData) {
  if (give_and_write(call, ulCode, ulValue, pData)) return TRUE;
  // The agent this connection reached has gone (or never took the block):
  // one more try with whoever serves the queue now.
  if (!connection().renew(call->hqMain, &call->hqMain, &call->pidAgent)) return FALSE;
  return give_and_write(call, ulCode, ulValue, pData);
}

BOOL AwaitAgentReply(const AGENTCALL* call, PVOID pName, ULONG ulLimitSeconds, AGENTREPLY* reply) {
  int queue_fd = os2_queue_wait_fd(call->hqReply);
  if (queue_fd < 0) return FALSE;
  int agent_end = os2_process_end_fd(call->pidAgent);
  uint64_t limit_ms = uint64_t{ulLimitSeconds} * 1000;
  for (;;) {
    pollfd fds[2] = {{queue_fd, POLLIN, 0}, {agent_end, POLLIN, 0}};
    int ready = ::poll(fds, agent_end >= 0 ? 2 : 1, next_look_ms(call, limit_ms));
    if (ready < 0 && errno != EINTR) return FALSE;
    bool ended = agent_end >= 0 ? ready > 0 && fds[1].revents != 0 : !process_alive(call->pidAgent);
    if (ended) os2_forget_process_end_fd(call->pidAgent);
    // An agent that ended gets one more look, for a reply it posted on its way out.
    Look look = look_for_reply(call, pName, reply);
    if (look != Look::empty) return look == Look::found ? TRUE : FALSE;
    if (ended || time_is_up(call, limit_ms)) return FALSE;
  }
}
