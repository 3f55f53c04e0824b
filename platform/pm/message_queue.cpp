// See message_queue.h.
#include "pm/message_queue.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace os2::pm {

// Keeps what waits for one thread: posted messages, messages sent to it, timers and windows to
// repaint, guarded by one mutex. Other threads store their work first and then write to an
// eventfd, which the owner polls in wait(). The eventfd keeps its count until it is read, so a
// wake that comes just before the wait is not lost. Closing the queue answers the sends still
// waiting, so their senders can go on.
MessageQueue::MessageQueue(HAB hab, std::thread::id owner)
    : m_hab(hab), m_owner(owner), m_wake_fd(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {}

MessageQueue::~MessageQueue() {
  close();
  if (m_wake_fd >= 0) ::close(m_wake_fd);
}

void MessageQueue::post(const QMSG& qmsg) {
  {
    std::lock_guard lock(m_mutex);
    m_posted.push_back(qmsg);
  }
  // Woken after the mutex is released, so the owner does not wake only to block on it.
  wake();
}

size_t MessageQueue::posted_count() const {
  std::lock_guard lock(m_mutex);
  return m_posted.size();
}

void MessageQueue::push_send(std::shared_ptr<SentMessage> sent) {
  {
    std::lock_guard lock(m_mutex);
    m_sends.push_back(std::move(sent));
  }
  wake();
}

std::shared_ptr<SentMessage> MessageQueue::take_send() {
  std::lock_guard lock(m_mutex);
  if (m_sends.empty()) return nullptr;
  auto sent = std::move(m_sends.front());
  m_sends.pop_front();
  return sent;
}

bool MessageQueue::has_sends() const {
  std::lock_guard lock(m_mutex);
  return !m_sends.empty();
}

void MessageQueue::start_timer(HWND hwnd, ULONG id, ULONG period, uint64_t now) {
  {
    std::lock_guard lock(m_mutex);
    auto it = std::find_if(m_timers.begin(), m_timers.end(),
                           [&](const Timer& t) { return t.hwnd == hwnd && t.id == id; });
    // A zero period would be due again at once and starve the queue.
    period = period ? period : 1;
    // Starting a running timer again replaces it and counts from now: with a period of 500, one
    // started at 1000 is due at 1500, but started again at 1200 it is due at 1700.
    Timer timer{hwnd, id, period, now + period};
    if (it == m_timers.end())
      m_timers.push_back(timer);
    else
      *it = timer;
  }
  wake();
}

bool MessageQueue::stop_timer(HWND hwnd, ULONG id) {
  std::lock_guard lock(m_mutex);
  return std::erase_if(m_timers, [&](const Timer& t) { return t.hwnd == hwnd && t.id == id; }) > 0;
}

bool MessageQueue::has_timer(HWND hwnd, ULONG id) const {
  std::lock_guard lock(m_mutex);
  return std::any_of(m_timers.begin(), m_timers.end(),
                     [&](const Timer& t) { return t.hwnd == hwnd && t.id == id; });
}

ULONG MessageQueue::unused_timer_id() const {
  std::lock_guard lock(m_mutex);
  // Only timers without a window are compared, as ids are separate for each window. The id is not
  // reserved until start_timer is called with it.
  for (ULONG id = TID_USERMAX + 1;; ++id)
    if (std::none_of(m_timers.begin(), m_timers.end(), [&](const Timer& t) { return t.hwnd == 0 && t.id == id; }))
      return id;
}

std::optional<uint64_t> MessageQueue::next_timer_due() const {
  std::lock_guard lock(m_mutex);
  std::optional<uint64_t> next;
  for (const Timer& t : m_timers)
    if (!next || t.due < *next) next = t.due;
  return next;
}

void MessageQueue::mark_dirty(HWND hwnd) {
  {
    std::lock_guard lock(m_mutex);
    // A window is listed once however often it is invalidated, and the first entry has already
    // woken the owner.
    if (std::find(m_dirty.begin(), m_dirty.end(), hwnd) != m_dirty.end()) return;
    m_dirty.push_back(hwnd);
  }
  wake();
}

void MessageQueue::clear_dirty(HWND hwnd) {
  std::lock_guard lock(m_mutex);
  std::erase(m_dirty, hwnd);
}

std::vector<HWND> MessageQueue::dirty() const {
  std::lock_guard lock(m_mutex);
  return m_dirty;
}

void MessageQueue::drop_window(HWND hwnd) {
  std::lock_guard lock(m_mutex);
  // Sent messages are not touched here; they stay in m_sends.
  std::erase_if(m_posted, [&](const QMSG& q) { return q.hwnd == hwnd; });
  std::erase_if(m_timers, [&](const Timer& t) { return t.hwnd == hwnd; });
  std::erase(m_dirty, hwnd);
}

void MessageQueue::wake() {
  // The owner thread is not waiting while it runs this; it looks at its
  // queue before it next sleeps, so its own posts need no system call.
  if (m_wake_fd < 0 || std::this_thread::get_id() == m_owner) return;
  uint64_t one = 1;
  ssize_t n = ::write(m_wake_fd, &one, sizeof one);
  (void)n;  // a full counter still wakes the reader
}

void MessageQueue::wait(int timeout_ms) {
  pollfd pfd{m_wake_fd, POLLIN, 0};
  int n;
  do {
    n = ::poll(&pfd, 1, timeout_ms);
  } while (n < 0 && errno == EINTR);
  if (n > 0) {
    uint64_t count;
    // Reading sets the counter back to zero, or the next poll would return at once. Several wakes
    // become one, so the caller has to look through the whole queue.
    ssize_t r = ::read(m_wake_fd, &count, sizeof count);
    (void)r;
  }
}

void MessageQueue::close() {
  std::deque<std::shared_ptr<SentMessage>> pending;
  {
    std::lock_guard lock(m_mutex);
    // Taken out under the lock and answered outside it, so the mutex is not held while other
    // queues are woken.
    pending.swap(m_sends);
  }
  for (auto& sent : pending) {
    // The result and the done mark are set before the wake, so the sender finds them when it looks
    // again.
    sent->result = nullptr;
    sent->done = true;
    if (sent->sender) sent->sender->wake();
  }
}

}  // namespace os2::pm
