// The monitors of an X screen, from RandR 1.5 (XRRGetMonitors): read when
// the backend starts and again whenever RandR or the root says the layout
// changed (a monitor added or removed with xrandr --setmonitor, a mode
// set, an output plugged in), so a query copies what is kept and makes no
// round trip. Without RandR 1.5 the list is empty and the Desktop gives
// the whole screen as one monitor.
//
// Its Xlib calls are made with the connection held (Connection::lock());
// list() may come from any thread.
#pragma once

#include <X11/Xlib.h>

#include <mutex>
#include <vector>

#include "desktop/desktop.h"

namespace os2::desktop::x11 {

class Monitors {
 public:
  explicit Monitors(Display* display);

  // Asks for RandR's change events on the root and reads the monitors.
  void start();
  // Every X event of the connection passes here; the list is read again
  // after a layout change. Never takes an event for itself alone.
  void handle(const XEvent& event);

  // The monitors in PM's desktop coordinates for a screen `screen_height`
  // pixels high, in RandR's order (the primary one need not be first).
  std::vector<Rect> list(int32_t screen_height) const;

 private:
  void read();

  Display* m_display;
  ::Window m_root;
  int m_event_base = -1;  // RandR's first event code, -1 without RandR 1.5

  mutable std::mutex m_mutex;
  std::vector<Rect> m_x_areas;  // X coordinates: y down from the top
};

}  // namespace os2::desktop::x11
