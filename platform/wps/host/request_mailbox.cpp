// The server-to-PM-thread mailbox; see request_mailbox.h.
#include "request_mailbox.h"

namespace os2::wps {

ULONG RequestMailbox::call(const HostCall& call) {
  // This lives on the caller's stack, so call() may return only once m_waiting no longer points at
  // it: served, erased below or cleared by close().
  Pending pending{&call};
  std::unique_lock lock(m_mutex);
  if (m_closed) return 0;
  m_waiting.push_back(&pending);
  lock.unlock();
  if (!WinPostMsg(m_window, m_notify, nullptr, nullptr)) {
    lock.lock();
    std::erase(m_waiting, &pending);
    return 0;
  }
  lock.lock();
  m_answered.wait(lock, [&] { return pending.done; });
  return pending.result;
}

void RequestMailbox::serve(const std::function<ULONG(const HostCall&)>& handler) {
  for (;;) {
    std::unique_lock lock(m_mutex);
    // One message drains the whole queue, so a later one may find nothing to do.
    if (m_waiting.empty()) return;
    Pending* pending = m_waiting.front();
    m_waiting.pop_front();
    lock.unlock();
    ULONG result = handler(*pending->call);  // unlocked: the handler may take its time
    lock.lock();
    // Set under the lock, and not touched after it is released: the woken caller returns and its
    // Pending is gone.
    pending->result = result;
    pending->done = true;
    m_answered.notify_all();
  }
}

void RequestMailbox::close() {
  std::lock_guard lock(m_mutex);
  m_closed = true;
  for (Pending* pending : m_waiting) pending->done = true;
  m_waiting.clear();
  m_answered.notify_all();
}

}  // namespace os2::wps
