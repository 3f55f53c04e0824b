// The X11 Desktop's monitor ports: the monitors RandR names (monitors.h),
// and whether the active window is full screen, as the window manager
// marks it in _NET_WM_STATE (EWMH's _NET_WM_STATE_FULLSCREEN).
#include <X11/Xatom.h>

#include <algorithm>

#include "desktop/x11/x11_desktop.h"
#include "desktop/x11/x_properties.h"

namespace os2::desktop::x11 {

std::vector<Rect> X11Desktop::monitors() const {
  Size screen = screen_size();
  std::vector<Rect> out = m_monitors ? m_monitors->list(screen.cy) : std::vector<Rect>{};
  if (out.empty()) out.push_back(Rect{0, 0, screen.cx, screen.cy});
  return out;
}

// One round trip for the state; the frame and the active window are what
// the window list keeps. Our own windows never go full screen.
std::optional<Rect> X11Desktop::active_fullscreen_area() const {
  auto lock = m_x->lock();
  if (m_x->lost() || m_active) return std::nullopt;
  WindowId id = m_foreign->active();
  ::Window window = id ? m_foreign->x_window(id) : None;
  if (window == None) return std::nullopt;
  auto states = read_cardinals(m_x->display(), window, m_x->atom("_NET_WM_STATE"), XA_ATOM);
  Atom fullscreen = m_x->atom("_NET_WM_STATE_FULLSCREEN");
  if (!states || std::find(states->begin(), states->end(), fullscreen) == states->end()) return std::nullopt;
  auto program = m_foreign->program(id);
  if (!program) return std::nullopt;
  return program->frame;
}

}  // namespace os2::desktop::x11
