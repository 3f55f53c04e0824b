// What a window-system backend has to tell the layer: Desktop events
// queued by its event thread (post), taken by the layer's message queues
// (take), and the wake-up that makes a waiting queue look (wake_if_posted,
// called once the backend has let go of its connection, so a woken thread
// may call it at once). Also the clock the real backends give.
#pragma once

#include <cstdint>
#include <functional>
#include <mutex>
#include <vector>

#include "desktop/desktop.h"

namespace os2::desktop {

class DesktopEvents {
 public:
  void post(Event event);
  void wake_if_posted();
  std::vector<Event> take();
  void set_wake_handler(std::function<void()> handler);

 private:
  std::mutex m_mutex;
  std::vector<Event> m_events;
  bool m_posted = false;  // events queued since the layer was last woken
  std::function<void()> m_wake;
};

// Milliseconds since the process first asked: monotonic.
uint64_t steady_ms();

}  // namespace os2::desktop
