// Threads started through the layer; see threads.h.
#include "dos/ipc/threads.h"

#include <pthread.h>

#include <algorithm>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <set>

#include "dos/ipc/shared_arena.h"
#include "dos/thread_ordinal.h"

namespace os2::ipc {
namespace {

// Programs ask for the stack their own code needed (the agent asks for
// 8 KiB), but the layer's code runs on that stack too and needs far more.
// Stacks are committed as they are touched, so the floor costs address
// space only.
constexpr uint64_t kStackFloor = 1u << 20;

// The threads that are running. Never destroyed: detached threads may
// still finish while the process exits.
class ThreadTable {
 public:
  void add_running(TID tid) {
    std::lock_guard lock(m_mutex);
    m_running.insert(tid);
  }

  void finish(TID tid) {
    {
      std::lock_guard lock(m_mutex);
      m_running.erase(tid);
    }
    m_ended.notify_all();
  }

  APIRET wait_for(TID tid, ThreadWait wait) {
    std::unique_lock lock(m_mutex);
    if (!m_running.count(tid)) return ERROR_INVALID_THREADID;
    if (wait == ThreadWait::no_wait) return ERROR_THREAD_NOT_TERMINATED;
    m_ended.wait(lock, [&] { return !m_running.count(tid); });
    return NO_ERROR;
  }

  // Waits until one of the threads running now ends and names it.
  APIRET wait_for_any(TID* tid, TID self, ThreadWait wait) {
    std::unique_lock lock(m_mutex);
    std::set<TID> others = m_running;
    others.erase(self);
    if (others.empty()) return ERROR_INVALID_THREADID;
    if (wait == ThreadWait::no_wait) return ERROR_THREAD_NOT_TERMINATED;
    auto ended = [&] {
      return std::find_if(others.begin(), others.end(), [&](TID t) { return !m_running.count(t); });
    };
    m_ended.wait(lock, [&] { return ended() != others.end(); });
    *tid = *ended();
    return NO_ERROR;
  }

 private:
  std::mutex m_mutex;
  std::condition_variable m_ended;
  std::set<TID> m_running;
};

ThreadTable& table() {
  static ThreadTable* instance = new ThreadTable;
  return *instance;
}

struct Start {
  TID tid;
  PFNTHREAD function;
  ULONG param;
};

void* run_thread(void* raw) {
  std::unique_ptr<Start> start(static_cast<Start*>(raw));
  os2::set_thread_ordinal(start->tid);
  start->function(start->param);
  table().finish(start->tid);
  return nullptr;
}

}  // namespace

Result<TID> start_thread(PFNTHREAD function, ULONG param, uint64_t stack_size) {
  pthread_attr_t attributes;
  if (pthread_attr_init(&attributes) != 0) return Failure{ERROR_NOT_ENOUGH_MEMORY};
  uint64_t stack = std::max(round_to_pages(stack_size), kStackFloor);
  pthread_attr_setstacksize(&attributes, stack);
  pthread_attr_setdetachstate(&attributes, PTHREAD_CREATE_DETACHED);
  TID tid = os2::allocate_thread_ordinal();
  table().add_running(tid);
  auto* start = new Start{tid, function, param};
  pthread_t thread;
  int rc = pthread_create(&thread, &attributes, run_thread, start);
  pthread_attr_destroy(&attributes);
  if (rc != 0) {
    delete start;
    table().finish(tid);
    return Failure{ERROR_NOT_ENOUGH_MEMORY};
  }
  return tid;
}

APIRET wait_for_thread(TID* tid, ThreadWait wait) {
  TID self = os2::thread_ordinal();
  if (*tid == 0) return table().wait_for_any(tid, self, wait);
  if (*tid == self) return ERROR_INVALID_THREADID;  // a thread cannot outwait itself
  return table().wait_for(*tid, wait);
}

}  // namespace os2::ipc
