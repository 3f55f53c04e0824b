// The client side of the shell host's object services; see host_client.h
// and host_protocol.h.
#include "wps/host_client.h"

#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <thread>

#include "os2/dos.h"
#include "wps/host_protocol.h"

namespace os2::wps {

namespace {

using Clock = std::chrono::steady_clock;

// A reply that takes longer than this means the host is stuck; the call
// gives up rather than hang its caller for ever.
constexpr auto kReplyLimit = std::chrono::seconds(30);

std::atomic<uint32_t> g_sequence{0};

// The queues and the block of one call, released on every path.
struct CallResources {
  HQUEUE host = 0;
  HQUEUE reply = 0;
  void* block = nullptr;
  ~CallResources() {
    if (reply) DosCloseQueue(reply);
    if (host) DosCloseQueue(host);
    if (block) DosFreeMem(block);
  }
};

bool process_alive(PID pid) { return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM; }

std::string reply_queue_name() {
  char name[sizeof(HostRequest::reply_queue)];
  std::snprintf(name, sizeof name, "%s%u-%u.QUE", kReplyPrefix, static_cast<unsigned>(::getpid()),
                static_cast<unsigned>(g_sequence.fetch_add(1)));
  return name;
}

// Waits for the host's one reply element. Polls rather than blocks so that
// a host that dies meanwhile fails the call instead of hanging it; the
// first rounds only yield, so a quick reply costs no sleep.
std::optional<ULONG> await_reply(HQUEUE reply, PID host) {
  auto give_up = Clock::now() + kReplyLimit;
  for (unsigned round = 0;; ++round) {
    REQUESTDATA request{};
    ULONG length = 0;
    PVOID data = nullptr;
    BYTE priority = 0;
    APIRET rc = DosReadQueue(reply, &request, &length, &data, 0, DCWW_NOWAIT, &priority, 0);
    if (rc == NO_ERROR) return length;
    if (rc != ERROR_QUE_EMPTY || !process_alive(host) || Clock::now() > give_up) return std::nullopt;
    if (round < 200)
      std::this_thread::yield();
    else
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

std::optional<ULONG> call_host(HostCommand command, HOBJECT handle, const char* text) {
  if (text && std::strlen(text) >= sizeof(HostRequest::text)) return std::nullopt;
  CallResources call;
  PID host_pid = 0;
  if (DosOpenQueue(&host_pid, &call.host, kHostQueue) != NO_ERROR) return std::nullopt;  // no host
  if (DosAllocSharedMem(&call.block, nullptr, sizeof(HostRequest), PAG_COMMIT | PAG_READ | PAG_WRITE | OBJ_GIVEABLE) !=
      NO_ERROR)
    return std::nullopt;
  auto* request = static_cast<HostRequest*>(call.block);
  request->magic = kRequestMagic;
  request->handle = handle;
  std::string reply_name = reply_queue_name();
  std::memcpy(request->reply_queue, reply_name.c_str(), reply_name.size() + 1);
  if (text) std::memcpy(request->text, text, std::strlen(text) + 1);
  if (DosCreateQueue(&call.reply, QUE_FIFO | QUE_CONVERT_ADDRESS, reply_name.c_str()) != NO_ERROR) return std::nullopt;
  if (DosGiveSharedMem(call.block, host_pid, PAG_READ | PAG_WRITE) != NO_ERROR) return std::nullopt;
  if (DosWriteQueue(call.host, static_cast<ULONG>(command), sizeof(HostRequest), call.block, 0) != NO_ERROR)
    return std::nullopt;
  return await_reply(call.reply, host_pid);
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

}  // namespace os2::wps
