// The client side of the shell host's object services; see host_client.h
// and host_protocol.h.
#include "wps/host_client.h"

#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <optional>
#include <string>

#include "dos/ipc/shared_registry.h"
#include "os2/dos.h"
#include "wps/host_protocol.h"

namespace os2::wps {

namespace {

using Clock = std::chrono::steady_clock;

// A reply that takes longer than this means the host is stuck; the call
// gives up rather than hang its caller for ever.
constexpr auto kReplyLimit = std::chrono::seconds(30);
constexpr uint32_t kBlockFlags = PAG_COMMIT | PAG_READ | PAG_WRITE | OBJ_GIVEABLE;

std::atomic<uint32_t> g_sequence{0};

// The process's connection to the host's queue, kept between calls and
// shared by its threads (each write is one element, whole). A forked child,
// or a process that moved to another runtime directory, makes its own.
class HostConnection {
 public:
  bool take(HQUEUE* queue, PID* host) {
    std::lock_guard lock(m_mutex);
    forget_if_stale();
    if (!m_queue && DosOpenQueue(&m_host, &m_queue, kHostQueue) != NO_ERROR) m_queue = 0;
    *queue = m_queue;
    *host = m_host;
    return m_queue != 0;
  }

  // A fresh connection in place of `stale` (the host restarted), unless
  // another thread made one since.
  bool renew(HQUEUE stale, HQUEUE* queue, PID* host) {
    {
      std::lock_guard lock(m_mutex);
      if (m_queue && m_queue == stale) drop_locked();
    }
    return take(queue, host);
  }

 private:
  void forget_if_stale() {
    std::string runtime = ipc::registry_key();
    if (m_process == ::getpid() && m_runtime == runtime) return;
    drop_locked();
    m_process = ::getpid();
    m_runtime = std::move(runtime);
  }
  void drop_locked() {
    if (m_queue) DosCloseQueue(m_queue);
    m_queue = 0;
  }

  std::mutex m_mutex;
  HQUEUE m_queue = 0;
  PID m_host = 0;
  pid_t m_process = 0;
  std::string m_runtime;
};

HostConnection& connection() {
  static auto* shared = new HostConnection;  // never destroyed: calls may run while the process exits
  return *shared;
}

// The calling thread's reply queue, made by its first call and deleted when
// the thread ends. A call that gives up deletes it too, so that a reply
// arriving late never answers the thread's next call.
class ReplyQueue {
 public:
  ~ReplyQueue();

  // The queue, made when there is none (or it belongs to a process or a
  // runtime directory left behind); null on failure.
  const char* name() {
    std::string runtime = ipc::registry_key();
    if (m_queue && m_process == ::getpid() && m_runtime == runtime) return m_name;
    drop();
    std::snprintf(m_name, sizeof m_name, "%s%u-%u.QUE", kReplyPrefix, static_cast<unsigned>(::getpid()),
                  static_cast<unsigned>(g_sequence.fetch_add(1)));
    if (DosCreateQueue(&m_queue, QUE_FIFO | QUE_CONVERT_ADDRESS, m_name) != NO_ERROR) {
      m_queue = 0;
      return nullptr;
    }
    m_process = ::getpid();
    m_runtime = std::move(runtime);
    return m_name;
  }
  HQUEUE handle() const { return m_queue; }
  void drop() {
    // An inherited queue is the parent's: closing our copy leaves it alone.
    if (m_queue) DosCloseQueue(m_queue);
    m_queue = 0;
  }

 private:
  HQUEUE m_queue = 0;
  pid_t m_process = 0;
  std::string m_runtime;
  char m_name[sizeof(HostRequest::reply_queue)] = {};
};

thread_local ReplyQueue t_reply;
// Set once the thread's queue is gone: a call made after that (from the
// main thread's exit handlers) uses a queue of its own.
thread_local bool t_reply_ended = false;

ReplyQueue::~ReplyQueue() {
  drop();
  t_reply_ended = true;
}

// The request block, freed on every path.
struct Block {
  void* address = nullptr;
  ~Block() {
    if (address) DosFreeMem(address);
  }
};

bool process_alive(PID pid) { return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM; }

enum class Look { found, empty, failed };

// The host's reply, if it is there. The queue outlives the call and any
// process of the user may write to it: what another process sent is dropped.
Look look_for_reply(HQUEUE reply, PID host, ULONG& result) {
  for (;;) {
    REQUESTDATA request{};
    PVOID data = nullptr;
    BYTE priority = 0;
    APIRET rc = DosReadQueue(reply, &request, &result, &data, 0, DCWW_NOWAIT, &priority, 0);
    if (rc != NO_ERROR) return rc == ERROR_QUE_EMPTY ? Look::empty : Look::failed;
    if (request.pid == host) return Look::found;
  }
}

// Waits for the host's one reply element, in poll() on the reply queue and
// on the host's process, so that a host that dies meanwhile fails the call
// at once instead of hanging it.
std::optional<ULONG> await_reply(HQUEUE reply, PID host) {
  int queue_fd = os2_queue_wait_fd(reply);
  if (queue_fd < 0) return std::nullopt;
  int host_end = os2_process_end_fd(host);
  auto give_up = Clock::now() + kReplyLimit;
  for (;;) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(give_up - Clock::now()).count();
    pollfd fds[2] = {{queue_fd, POLLIN, 0}, {host_end, POLLIN, 0}};
    int ready = ::poll(fds, host_end >= 0 ? 2 : 1, static_cast<int>(std::clamp<long long>(left, 0, 1000)));
    if (ready < 0 && errno != EINTR) return std::nullopt;
    bool ended = host_end >= 0 ? ready > 0 && fds[1].revents != 0 : !process_alive(host);
    if (ended) os2_forget_process_end_fd(host);
    // A host that ended gets one more look, for a reply it posted on its way out.
    ULONG result = 0;
    Look look = look_for_reply(reply, host, result);
    if (look == Look::found) return result;
    if (look == Look::failed || ended || left <= 0) return std::nullopt;
  }
}

bool give_and_write(void* block, HostCommand command, HQUEUE host_queue, PID host) {
  return DosGiveSharedMem(block, host, PAG_READ | PAG_WRITE) == NO_ERROR &&
         DosWriteQueue(host_queue, static_cast<ULONG>(command), sizeof(HostRequest), block, 0) == NO_ERROR;
}

std::optional<ULONG> call_host(HostCommand command, HOBJECT handle, const char* text) {
  if (text && std::strlen(text) >= sizeof(HostRequest::text)) return std::nullopt;
  HQUEUE host_queue = 0;
  PID host = 0;
  if (!connection().take(&host_queue, &host)) return std::nullopt;  // no host
  std::optional<ReplyQueue> for_this_call;
  ReplyQueue& reply_queue = t_reply_ended ? for_this_call.emplace() : t_reply;
  const char* reply_name = reply_queue.name();
  if (!reply_name) return std::nullopt;
  Block block;
  if (DosAllocSharedMem(&block.address, nullptr, sizeof(HostRequest), kBlockFlags) != NO_ERROR) return std::nullopt;
  auto* request = static_cast<HostRequest*>(block.address);
  request->magic = kRequestMagic;
  request->handle = handle;
  std::memcpy(request->reply_queue, reply_name, std::strlen(reply_name) + 1);
  if (text) std::memcpy(request->text, text, std::strlen(text) + 1);
  // A host that restarted since the connection was made has broken it: one
  // more try with whoever serves the queue now.
  if (!give_and_write(block.address, command, host_queue, host) &&
      (!connection().renew(host_queue, &host_queue, &host) || !give_and_write(block.address, command, host_queue, host)))
    return std::nullopt;
  auto result = await_reply(reply_queue.handle(), host);
  if (!result) reply_queue.drop();
  return result;
}

ULONG call_or_zero(HostCommand command, HOBJECT handle, const char* text) {
  try {
    return call_host(command, handle, text).value_or(0);
  } catch (...) {
    return 0;
  }
}

}  // namespace

HOBJECT client_query_object(const char* name) {
  if (!name || !*name) return 0;
  return call_or_zero(HostCommand::QueryObject, 0, name);
}

BOOL client_set_object_data(HOBJECT object, const char* setup) {
  if (object == 0) return FALSE;
  return call_or_zero(HostCommand::SetObjectData, object, setup ? setup : "") ? TRUE : FALSE;
}

ULONG client_close_views(HOBJECT object) { return call_or_zero(HostCommand::CloseViews, object, nullptr); }
ULONG client_count_views(HOBJECT object) { return call_or_zero(HostCommand::CountViews, object, nullptr); }
ULONG client_query_record(HOBJECT object) { return call_or_zero(HostCommand::QueryRecord, object, nullptr); }
BOOL client_stop_host() { return call_or_zero(HostCommand::Stop, 0, nullptr) ? TRUE : FALSE; }

bool host_running() {
  PID pid = 0;
  HQUEUE queue = 0;
  if (DosOpenQueue(&pid, &queue, kHostQueue) != NO_ERROR) return false;
  DosCloseQueue(queue);
  return true;
}

void client_drop_reply_queue() {
  if (!t_reply_ended) t_reply.drop();
}

}  // namespace os2::wps
