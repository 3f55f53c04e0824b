// One thread's message queue: posted messages, messages sent from other
// threads and waiting to be served, timers, the windows waiting for
// WM_PAINT, and a wake descriptor the owner thread sleeps on. The order in
// which WinGetMsg takes from these is in message_loop.cpp.
#pragma once

#include <atomic>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "os2/win.h"

namespace os2::pm {

class MessageQueue;

// A message sent from another thread, waiting for its receiver.
struct SentMessage {
  HWND hwnd = 0;
  ULONG msg = 0;
  MPARAM mp1 = nullptr;
  MPARAM mp2 = nullptr;
  MRESULT result = nullptr;
  std::atomic<bool> done{false};
  std::shared_ptr<MessageQueue> sender;  // woken when done
};

struct Timer {
  HWND hwnd = 0;
  ULONG id = 0;
  ULONG period = 0;  // ms
  uint64_t due = 0;  // clock ms of the next WM_TIMER
};

// Which messages a WinGetMsg/WinPeekMsg call wants.
struct MessageFilter {
  HWND hwnd = 0;  // 0: any window
  ULONG first = 0;
  ULONG last = 0;  // first == last == 0: any message
  bool accepts_msg(ULONG msg) const { return (first == 0 && last == 0) || (msg >= first && msg <= last); }
};

class MessageQueue : public std::enable_shared_from_this<MessageQueue> {
 public:
  MessageQueue(HAB hab, std::thread::id owner);
  ~MessageQueue();
  MessageQueue(const MessageQueue&) = delete;
  MessageQueue& operator=(const MessageQueue&) = delete;

  HMQ handle() const { return m_handle; }
  void set_handle(HMQ handle) { m_handle = handle; }
  HAB hab() const { return m_hab; }
  std::thread::id owner() const { return m_owner; }

  void post(const QMSG& qmsg);
  // The oldest posted message that passes the filter; `accepts` decides
  // for the window part (it knows the window tree).
  template <typename Accepts>
  std::optional<QMSG> take_posted(const MessageFilter& filter, bool remove, Accepts&& accepts_hwnd) {
    std::lock_guard lock(m_mutex);
    for (auto it = m_posted.begin(); it != m_posted.end(); ++it) {
      if (!filter.accepts_msg(it->msg) || !accepts_hwnd(it->hwnd)) continue;
      QMSG out = *it;
      if (remove) m_posted.erase(it);
      return out;
    }
    return std::nullopt;
  }
  size_t posted_count() const;

  void push_send(std::shared_ptr<SentMessage> sent);
  std::shared_ptr<SentMessage> take_send();
  bool has_sends() const;

  // Timers: starting an existing (hwnd, id) restarts it.
  void start_timer(HWND hwnd, ULONG id, ULONG period, uint64_t now);
  bool stop_timer(HWND hwnd, ULONG id);
  bool has_timer(HWND hwnd, ULONG id) const;
  ULONG unused_timer_id() const;
  // The first due timer in start order that passes `accepts`; when
  // removing, its next due time is one period later (ticks missed while
  // nobody looked are dropped, as PM coalesces WM_TIMER).
  template <typename Accepts>
  std::optional<Timer> take_due_timer(uint64_t now, bool remove, Accepts&& accepts_hwnd) {
    std::lock_guard lock(m_mutex);
    for (Timer& t : m_timers) {
      if (t.due > now || !accepts_hwnd(t.hwnd)) continue;
      Timer out = t;
      if (remove) t.due = t.due + t.period > now ? t.due + t.period : now + t.period;
      return out;
    }
    return std::nullopt;
  }
  std::optional<uint64_t> next_timer_due() const;

  // Windows with an invalid region, in the order they became invalid.
  void mark_dirty(HWND hwnd);
  void clear_dirty(HWND hwnd);
  std::vector<HWND> dirty() const;

  // Forgets everything about a window that is going away.
  void drop_window(HWND hwnd);

  void wake();
  // Sleeps until woken or for timeout_ms (-1: no limit).
  void wait(int timeout_ms);

  // Fails every send still waiting, so no sender waits on a dead queue.
  void close();

  // Depth of messages from other threads being served right now.
  int serving_sends = 0;

 private:
  HMQ m_handle = 0;
  HAB m_hab;
  std::thread::id m_owner;
  mutable std::mutex m_mutex;
  std::deque<QMSG> m_posted;
  std::deque<std::shared_ptr<SentMessage>> m_sends;
  std::vector<Timer> m_timers;
  std::vector<HWND> m_dirty;
  int m_wake_fd = -1;
};

using QueuePtr = std::shared_ptr<MessageQueue>;

}  // namespace os2::pm
