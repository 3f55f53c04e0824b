// The shell host's request server; see host_server.h.
#include "wps/host_server.h"

#include <cstdint>
#include <cstring>

#include "os2/dos.h"

namespace os2::wps {

namespace {

constexpr uintptr_t kPageMask = 4095;

void post_reply(const std::string& reply_queue, ULONG result) {
  PID pid = 0;
  HQUEUE queue = 0;
  if (DosOpenQueue(&pid, &queue, reply_queue.c_str()) != NO_ERROR) return;  // the client gave up
  DosWriteQueue(queue, 0, result, nullptr, 0);
  DosCloseQueue(queue);
}

}  // namespace

HostServer::~HostServer() { stop(); }

bool HostServer::open() { return DosCreateQueue(&m_queue, QUE_FIFO | QUE_CONVERT_ADDRESS, kHostQueue) == NO_ERROR; }

void HostServer::start(Handler handler) {
  m_handler = std::move(handler);
  m_thread = std::thread([this, queue = m_queue] { serve(queue); });
}

void HostServer::stop() {
  if (m_queue) {
    m_stopping = true;
    DosCloseQueue(m_queue);  // wakes the reader, which then ends
    m_queue = 0;
  }
  if (m_thread.joinable()) m_thread.join();
}

void HostServer::serve(HQUEUE queue) {
  for (;;) {
    REQUESTDATA request{};
    ULONG length = 0;
    PVOID data = nullptr;
    BYTE priority = 0;
    APIRET rc = DosReadQueue(queue, &request, &length, &data, 0, DCWW_WAIT, &priority, 0);
    if (m_stopping || rc == ERROR_QUE_INVALID_HANDLE || rc == ERROR_INVALID_HANDLE) return;  // closed
    if (rc != NO_ERROR) continue;
    std::string reply_queue;
    auto call = take(request.ulData, length, data, reply_queue);
    if (!call) continue;
    ULONG result = 0;
    try {
      result = m_handler(*call);
    } catch (...) {
      result = 0;
    }
    post_reply(reply_queue, result);
  }
}

// Checks one element and copies its request out of the client's page. The
// page is the client's: only the base of a block this process may map is
// read, and only within its one page. What the element brought is released
// whether the request is taken or refused.
std::optional<HostCall> HostServer::take(ULONG command, ULONG length, void* data, std::string& reply_queue) {
  if (!data || DosGetSharedMem(data, PAG_READ | PAG_WRITE) != NO_ERROR) return std::nullopt;  // brought nothing
  bool fits = (reinterpret_cast<uintptr_t>(data) & kPageMask) == 0 && length == sizeof(HostRequest);
  HostRequest request;
  if (fits) std::memcpy(&request, data, sizeof request);
  DosFreeMem(data);
  if (!fits) return std::nullopt;
  auto checked = check_host_request(command, request);
  if (!checked) return std::nullopt;
  reply_queue = std::move(checked->reply_queue);
  return std::move(checked->call);
}

}  // namespace os2::wps
