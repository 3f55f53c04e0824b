// The memory desktop's monitors and full-screen windows: what tests set,
// handed back as the Desktop's monitor ports report them.
#include <algorithm>

#include "desktop/memory_desktop.h"

namespace os2::desktop {

std::vector<Rect> MemoryDesktop::monitors() const {
  std::lock_guard lock(m_mutex);
  if (!m_monitors.empty()) return m_monitors;
  return {Rect{0, 0, m_screen.cx, m_screen.cy}};
}

std::optional<Rect> MemoryDesktop::active_fullscreen_area() const {
  std::lock_guard lock(m_mutex);
  if (std::find(m_fullscreen.begin(), m_fullscreen.end(), m_active) == m_fullscreen.end()) return std::nullopt;
  const Window* w = find(m_active);
  if (!w || !w->foreign) return std::nullopt;
  return w->program.frame;
}

void MemoryDesktop::set_monitors(std::vector<Rect> monitors) {
  std::lock_guard lock(m_mutex);
  m_monitors = std::move(monitors);
}

void MemoryDesktop::set_fullscreen(WindowId id, bool fullscreen) {
  std::lock_guard lock(m_mutex);
  std::erase(m_fullscreen, id);
  if (fullscreen) m_fullscreen.push_back(id);
}

}  // namespace os2::desktop
