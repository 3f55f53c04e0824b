// See monitors.h.
#include "desktop/x11/monitors.h"

#include <X11/extensions/Xrandr.h>

namespace os2::desktop::x11 {

Monitors::Monitors(Display* display) : m_display(display), m_root(DefaultRootWindow(display)) {}

void Monitors::start() {
  int error_base = 0, major = 0, minor = 0;
  if (!XRRQueryExtension(m_display, &m_event_base, &error_base) || !XRRQueryVersion(m_display, &major, &minor) ||
      major < 1 || (major == 1 && minor < 5)) {
    m_event_base = -1;
    return;
  }
  XRRSelectInput(m_display, m_root, RRScreenChangeNotifyMask | RRCrtcChangeNotifyMask | RROutputChangeNotifyMask);
  read();
}

// Monitors set by a client (xrandr --setmonitor) tell only the root, by a
// ConfigureNotify; modes and outputs tell through RandR's own events.
void Monitors::handle(const XEvent& event) {
  if (m_event_base < 0) return;
  bool root_changed = event.type == ConfigureNotify && event.xconfigure.window == m_root;
  bool randr = event.type == m_event_base + RRScreenChangeNotify || event.type == m_event_base + RRNotify;
  if (!root_changed && !randr) return;
  if (event.type == m_event_base + RRScreenChangeNotify) XRRUpdateConfiguration(const_cast<XEvent*>(&event));
  read();
}

void Monitors::read() {
  int count = 0;
  XRRMonitorInfo* info = XRRGetMonitors(m_display, m_root, True, &count);
  std::vector<Rect> areas;
  for (int i = 0; info && i < count; ++i) {
    const XRRMonitorInfo& m = info[i];
    if (m.width > 0 && m.height > 0) areas.push_back(Rect{m.x, m.y, m.width, m.height});
  }
  if (info) XRRFreeMonitors(info);
  std::lock_guard lock(m_mutex);
  m_x_areas = std::move(areas);
}

std::vector<Rect> Monitors::list(int32_t screen_height) const {
  std::lock_guard lock(m_mutex);
  std::vector<Rect> out;
  out.reserve(m_x_areas.size());
  for (const Rect& r : m_x_areas) out.push_back(Rect{r.x, screen_height - r.y - r.cy, r.cx, r.cy});
  return out;
}

}  // namespace os2::desktop::x11
