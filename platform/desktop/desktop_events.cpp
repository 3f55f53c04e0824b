// See desktop_events.h.
#include "desktop/desktop_events.h"

#include <chrono>

namespace os2::desktop {

void DesktopEvents::post(Event event) {
  std::lock_guard lock(m_mutex);
  m_events.push_back(std::move(event));
  m_posted = true;
}

void DesktopEvents::wake_if_posted() {
  std::function<void()> wake;
  {
    std::lock_guard lock(m_mutex);
    if (!m_posted) return;
    // Cleared before the handler runs, so an event posted meanwhile sets it again and gets its own
    // wake-up.
    m_posted = false;
    wake = m_wake;
  }
  // Runs with the mutex released: the handler may call take() or post(), which lock the same
  // non-recursive mutex.
  if (wake) wake();
}

std::vector<Event> DesktopEvents::take() {
  std::lock_guard lock(m_mutex);
  std::vector<Event> out;
  out.swap(m_events);
  return out;
}

void DesktopEvents::set_wake_handler(std::function<void()> handler) {
  std::lock_guard lock(m_mutex);
  m_wake = std::move(handler);
}

uint64_t steady_ms() {
  // Fixed by the first call, which therefore returns about 0.
  static const auto start = std::chrono::steady_clock::now();
  return static_cast<uint64_t>(
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count());
}

}  // namespace os2::desktop
