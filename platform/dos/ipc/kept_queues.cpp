// Set-aside endpoints and idle connections; see kept_queues.h.
#include "dos/ipc/kept_queues.h"

#include <algorithm>
#include <cstdlib>
#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <utility>

#include "dos/ipc/process_identity.h"
#include "dos/ipc/queue_name.h"

namespace os2::ipc {
namespace {

// Endpoints set aside, and names remembered as created, per process.
constexpr size_t kSetAsideMax = 4;
constexpr size_t kNamesRemembered = 16;
constexpr size_t kIdleWritersMax = 8;

// An LRU list: the newest at the back.
template <typename T>
struct Recent {
  std::deque<std::pair<std::string, T>> entries;

  T* find(const std::string& key) {
    for (auto& [k, value] : entries)
      if (k == key) return &value;
    return nullptr;
  }
  std::optional<T> take(const std::string& key) {
    for (auto it = entries.begin(); it != entries.end(); ++it)
      if (it->first == key) {
        T value = std::move(it->second);
        entries.erase(it);
        return value;
      }
    return std::nullopt;
  }
  // Adds at the back; returns what fell off the front.
  std::optional<T> add(const std::string& key, T value, size_t limit) {
    entries.emplace_back(key, std::move(value));
    if (entries.size() <= limit) return std::nullopt;
    T oldest = std::move(entries.front().second);
    entries.pop_front();
    return oldest;
  }
};

struct Kept {
  std::mutex mutex;
  pid_t pid = 0;
  Recent<std::shared_ptr<QueueEndpoint>> set_aside;
  Recent<int> created;  // how many times this process created the name
  Recent<std::shared_ptr<QueueWriter>> idle;
  std::map<std::string, int> writer_handles;  // open handles per name

  // A forked child keeps nothing of its parent's: the endpoints are the
  // parent's (closing them removes no file), the connections too.
  void forget_if_inherited() {
    pid_t now = static_cast<pid_t>(current_process_id());
    if (now == pid) return;
    set_aside.entries.clear();
    created.entries.clear();
    idle.entries.clear();
    writer_handles.clear();
    pid = now;
  }
};

Kept& kept() {
  static auto* shared = new Kept;  // never destroyed: threads may outlive exit
  return *shared;
}

// The process's keeping, locked, with what a forked child inherited gone.
class LockedKept {
 public:
  LockedKept() : m_kept(kept()), m_lock(m_kept.mutex) { m_kept.forget_if_inherited(); }
  Kept* operator->() { return &m_kept; }

 private:
  Kept& m_kept;
  std::lock_guard<std::mutex> m_lock;
};

}  // namespace

std::string kept_key(const std::string& canonical) {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  return std::string(runtime ? runtime : "") + '\n' + endpoint_stem(canonical);
}

std::shared_ptr<QueueEndpoint> take_set_aside(const std::string& key) {
  LockedKept k;
  return k->set_aside.take(key).value_or(nullptr);
}

void note_created(const std::string& key) {
  LockedKept k;
  int times = k->created.take(key).value_or(0);
  k->created.add(key, times + 1, kNamesRemembered);
}

bool keep_set_aside(const std::string& key, const std::shared_ptr<QueueEndpoint>& endpoint) {
  std::shared_ptr<QueueEndpoint> evicted;
  {
    LockedKept k;
    int* times = k->created.find(key);
    if (!times || *times < 2) return false;  // a name used once is likely never used again
    if (!endpoint->set_aside()) return false;
    if (auto old = k->set_aside.take(key)) evicted = std::move(*old);
    if (auto oldest = k->set_aside.add(key, endpoint, kSetAsideMax)) {
      if (evicted) evicted->close();
      evicted = std::move(*oldest);
    }
  }
  if (evicted) evicted->close();
  return true;
}

std::shared_ptr<QueueWriter> take_idle_writer(const std::string& key) {
  LockedKept k;
  return k->idle.take(key).value_or(nullptr);
}

void note_writer_opened(const std::string& key) {
  LockedKept k;
  ++k->writer_handles[key];
}

void release_writer(const std::string& key, const std::shared_ptr<QueueWriter>& writer) {
  LockedKept k;
  auto it = k->writer_handles.find(key);
  if (it != k->writer_handles.end() && --it->second > 0) return;  // still in use here: one connection per handle
  if (it != k->writer_handles.end()) k->writer_handles.erase(it);
  // Only the process that made the connection keeps it. Whether its queue
  // still exists is asked when it is taken again.
  if (writer->made_here() && !k->idle.find(key)) k->idle.add(key, writer, kIdleWritersMax);
}

void close_set_aside_queues() {
  LockedKept k;
  for (auto& [key, endpoint] : k->set_aside.entries) endpoint->close();
  k->set_aside.entries.clear();
}

}  // namespace os2::ipc
