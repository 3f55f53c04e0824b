// The public queue calls: DosCreateQueue, DosOpenQueue, DosWriteQueue,
// DosReadQueue and DosCloseQueue. They check arguments and forward to the
// endpoint (the creator's reading end) or the writer (anyone else's end).
#include <sys/types.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "core/handle_table.h"
#include "core/handle_tags.h"
#include "dos/ipc/api_guard.h"
#include "dos/ipc/endpoint_files.h"
#include "dos/ipc/kept_queues.h"
#include "dos/ipc/process_identity.h"
#include "dos/ipc/queue_endpoint.h"
#include "dos/ipc/queue_name.h"
#include "dos/ipc/queue_writer.h"
#include "dos/ipc/runtime_paths.h"
#include "dos/ipc/shared_memory.h"
#include "os2/dos.h"

namespace os2::ipc {
namespace {

// A queue handle is either the creator's (reads, and writes locally) or an
// opener's (writes only).
struct QueueHandle {
  std::shared_ptr<QueueEndpoint> endpoint;
  std::shared_ptr<QueueWriter> writer;
  uint32_t incarnation;  // of the queue the handle was made for
  std::string key;       // the name, for what the process keeps (kept_queues.h)
};

HandleTable<QueueHandle>& queue_handles();

// A process that ends deletes the queues it created, and wakes its own
// threads that wait on them.
void close_queues_at_exit() {
  for (const auto& [handle, queue] : queue_handles().all())
    if (queue->endpoint) queue->endpoint->close();
  close_set_aside_queues();
}

HandleTable<QueueHandle>& queue_handles() {
  // Never destroyed: other threads may still be in a queue call while the
  // process exits.
  static auto* table = [] {
    auto* created = new HandleTable<QueueHandle>(handle_tag::dos_queue);
    std::atexit(close_queues_at_exit);
    return created;
  }();
  return *table;
}

Result<QueueOrder> queue_order(ULONG type) {
  if (type & ~ULONG{QUE_CONVERT_ADDRESS | 3}) return Failure{ERROR_QUE_INVALID_PRIORITY};
  switch (type & 3) {
    case QUE_FIFO: return QueueOrder::fifo;
    case QUE_LIFO: return QueueOrder::lifo;
    case QUE_PRIORITY: return QueueOrder::priority;
    default: return Failure{ERROR_QUE_INVALID_PRIORITY};
  }
}

// Endpoint files of processes that died without closing, swept by the
// first queue a process creates and then at most every kSweepInterval.
void sweep_now_and_then() {
  static std::mutex mutex;
  static pid_t swept_by = 0;
  static std::string swept_runtime;
  static std::chrono::steady_clock::time_point next_sweep;
  constexpr auto kSweepInterval = std::chrono::seconds(60);
  const char* runtime_env = std::getenv("XDG_RUNTIME_DIR");
  std::string runtime = runtime_env ? runtime_env : "";
  auto now = std::chrono::steady_clock::now();
  {
    std::lock_guard lock(mutex);
    auto pid = static_cast<pid_t>(current_process_id());
    if (pid == swept_by && runtime == swept_runtime && now < next_sweep) return;
    swept_by = pid;
    swept_runtime = runtime;
    next_sweep = now + kSweepInterval;
  }
  if (auto folder = open_runtime_folder(kQueueFolder)) sweep_dead_endpoints(folder.value().fd.get());
}

// The queue this process set aside under that name, made a queue again.
std::shared_ptr<QueueEndpoint> bring_back(const std::string& key, QueueOrder order) {
  auto endpoint = take_set_aside(key);
  if (!endpoint) return nullptr;
  if (endpoint->bring_back(order)) return endpoint;
  endpoint->close();
  return nullptr;
}

APIRET create_queue(PHQUEUE phq, ULONG type, PCSZ name) {
  if (!phq) return ERROR_INVALID_PARAMETER;
  auto order = queue_order(type);
  if (!order) return order.error();
  auto canonical = canonical_queue_name(name);
  if (!canonical) return canonical.error();
  std::string key = kept_key(canonical.value());
  auto endpoint = bring_back(key, order.value());
  if (!endpoint) {
    sweep_now_and_then();
    auto created = QueueEndpoint::create(canonical.value(), order.value());
    if (!created) return created.error();
    endpoint = std::move(created.value());
  }
  note_created(key);
  uint32_t incarnation = endpoint->incarnation();
  *phq = queue_handles().add(std::make_shared<QueueHandle>(QueueHandle{std::move(endpoint), nullptr, incarnation, key}));
  return NO_ERROR;
}

APIRET open_queue(PPID ppid, PHQUEUE phq, PCSZ name) {
  if (!ppid || !phq) return ERROR_INVALID_PARAMETER;
  auto canonical = canonical_queue_name(name);
  if (!canonical) return canonical.error();
  std::string key = kept_key(canonical.value());
  std::shared_ptr<QueueWriter> writer = take_idle_writer(key);
  // A kept connection serves while its queue exists; else connect anew.
  std::optional<uint32_t> incarnation = writer ? writer->incarnation() : std::nullopt;
  if (!incarnation) {
    auto opened = QueueWriter::open(canonical.value());
    if (!opened) return opened.error();
    writer = std::move(opened.value());
    incarnation = writer->incarnation();
    if (!incarnation) return ERROR_QUE_NAME_NOT_EXIST;  // closed as we connected
  }
  note_writer_opened(key);
  *ppid = writer->creator();
  *phq = queue_handles().add(std::make_shared<QueueHandle>(QueueHandle{nullptr, std::move(writer), *incarnation, key}));
  return NO_ERROR;
}

APIRET write_queue(HQUEUE hq, ULONG request, ULONG length, PVOID data, ULONG priority) {
  auto handle = queue_handles().get(hq);
  if (!handle) return ERROR_QUE_INVALID_HANDLE;
  if (priority > kMaxPriority) return ERROR_QUE_INVALID_PRIORITY;
  auto address = reinterpret_cast<uintptr_t>(data);
  if (handle->writer) return handle->writer->write(handle->incarnation, request, length, address, priority);
  return handle->endpoint->write_local(
      QueueElement{current_process_id(), request, length, address, priority, monotonic_stamp()}, handle->incarnation);
}

APIRET read_queue(HQUEUE hq, PREQUESTDATA request, PULONG length, PPVOID data, ULONG element, ULONG wait,
                  PBYTE priority) {
  if (!request || !length || !data) return ERROR_INVALID_PARAMETER;
  if (wait != DCWW_WAIT && wait != DCWW_NOWAIT) return ERROR_INVALID_PARAMETER;
  // Element codes come only from peeking, which this layer does not offer:
  // 0 (the first element) is the only valid one.
  if (element != 0) return ERROR_QUE_ELEMENT_NOT_EXIST;
  auto handle = queue_handles().get(hq);
  if (!handle) return ERROR_QUE_INVALID_HANDLE;
  if (!handle->endpoint) return ERROR_QUE_PROC_NOT_OWNED;
  auto got = handle->endpoint->read(wait == DCWW_WAIT ? ReadWait::wait : ReadWait::no_wait, handle->incarnation);
  if (!got) return got.error();
  const QueueElement& e = got.value();
  // A block given to us travels as its base address; map it before the
  // caller follows the address, as a use of the reading thread.
  take_delivered_block(e.address);
  request->pid = e.pid;
  request->ulData = e.request;
  *length = e.length;
  *data = reinterpret_cast<PVOID>(static_cast<uintptr_t>(e.address));
  if (priority) *priority = static_cast<BYTE>(e.priority);
  return NO_ERROR;
}

APIRET close_queue(HQUEUE hq) {
  auto handle = queue_handles().remove(hq);
  if (!handle) return ERROR_QUE_INVALID_HANDLE;
  // The creator's close deletes the queue (or sets it aside for the next
  // queue of its name); an opener's close drops its connection, or keeps
  // it idle for the next open of that name.
  if (handle->endpoint && !keep_set_aside(handle->key, handle->endpoint)) handle->endpoint->close();
  if (handle->writer) release_writer(handle->key, handle->writer);
  return NO_ERROR;
}

}  // namespace
}  // namespace os2::ipc

using namespace os2::ipc;

extern "C" {

APIRET APIENTRY DosCreateQueue(PHQUEUE phq, ULONG priority, PCSZ pszName) {
  return guarded(ERROR_QUE_NO_MEMORY, [&] { return create_queue(phq, priority, pszName); });
}

APIRET APIENTRY DosOpenQueue(PPID ppid, PHQUEUE phq, PCSZ pszName) {
  return guarded(ERROR_QUE_NO_MEMORY, [&] { return open_queue(ppid, phq, pszName); });
}

APIRET APIENTRY DosWriteQueue(HQUEUE hq, ULONG request, ULONG cbData, PVOID pbData, ULONG priority) {
  return guarded(ERROR_QUE_NO_MEMORY, [&] { return write_queue(hq, request, cbData, pbData, priority); });
}

APIRET APIENTRY DosReadQueue(HQUEUE hq, PREQUESTDATA pRequest, PULONG pcbData, PPVOID ppbuf, ULONG element,
                             ULONG wait, PBYTE ppriority, ULONG /*hsem: event semaphores are not offered*/) {
  return guarded(ERROR_QUE_NO_MEMORY, [&] { return read_queue(hq, pRequest, pcbData, ppbuf, element, wait, ppriority); });
}

APIRET APIENTRY DosCloseQueue(HQUEUE hq) {
  return guarded(ERROR_QUE_NO_MEMORY, [&] { return close_queue(hq); });
}

int os2_queue_wait_fd(HQUEUE hq) {
  try {
    auto handle = queue_handles().get(hq);
    return handle && handle->endpoint ? handle->endpoint->wait_fd() : -1;
  } catch (...) {
    return -1;
  }
}

}  // extern "C"
