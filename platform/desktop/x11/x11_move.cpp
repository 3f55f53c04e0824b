// Moving one of our surfaces by the title bar the layer draws. A window
// manager that offers _NET_WM_MOVERESIZE does the moving, with its own
// feedback and edge snapping; without one (a bare server, or one that
// offers no such move) the window follows the pointer here, under a
// pointer grab, until the button goes up. Either way the layer learns the
// new frame from ConfigureNotify, as SurfaceMoved.
#include "desktop/x11/x11_desktop.h"

namespace os2::desktop::x11 {

bool X11Desktop::begin_move(WindowId id) {
  auto lock = m_x->lock();
  Surface* s = find(id);
  // Too late once the button is up.
  if (!s || s->info.popup || m_x->lost() || !(m_pointer.buttons & kButton1)) return false;
  Display* d = m_x->display();
  int x_root = m_pointer.x, y_root = m_screen.cy - 1 - m_pointer.y;
  if (m_foreign->supported(m_x->atom("_NET_WM_MOVERESIZE"))) {
    // The press grabbed the pointer for us; it is let go so the window
    // manager can take it.
    constexpr long kMove = 8, kFromApplication = 1;
    XUngrabPointer(d, CurrentTime);
    send_wm_message(s->window, "_NET_WM_MOVERESIZE", x_root, y_root, kMove, Button1, kFromApplication);
    return true;
  }
  // The press's own grab ends with the button; this one sends every
  // motion and the release to the window even when the pointer leaves it.
  if (XGrabPointer(d, s->window, False, ButtonReleaseMask | PointerMotionMask, GrabModeAsync, GrabModeAsync, None,
                   None, m_input_time) != GrabSuccess)
    return false;
  Rect at = to_x(s->info.frame);
  m_move = {s->window, x_root - at.x, y_root - at.y};
  return true;
}

void X11Desktop::follow_own_move(const XMotionEvent& e) {
  if (!m_move.window || e.window != m_move.window) return;
  XMoveWindow(m_x->display(), m_move.window, e.x_root - m_move.dx, e.y_root - m_move.dy);
}

void X11Desktop::end_own_move(Time time) {
  if (!m_move.window) return;
  m_move = {};
  if (!m_x->lost()) XUngrabPointer(m_x->display(), time);
}

}  // namespace os2::desktop::x11
