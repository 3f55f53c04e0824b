// See activation.h. WM_ACTIVATE carries (mp1) TRUE or FALSE and (mp2) the
// frame; WM_SETFOCUS carries (mp1) the other window and (mp2) TRUE to the
// window gaining the focus, FALSE to the one losing it.
#include "pm/activation.h"

#include "pm/messages.h"
#include "pm/placement.h"
#include "pm/window_manager.h"
#include "pm/window_tree.h"

namespace os2::pm {

namespace {

// Tracks which frame is active and which window has the focus, and sends the messages that
// announce a change. Requests from the API and reports from the Desktop meet in activate_ours,
// which raises the frame, takes activation from the old one and then places the focus through
// move_focus. The shared state is wm().active and wm().focus, used under wm().lock(). The guards
// taken here end before WM_ACTIVATE or WM_SETFOCUS is sent, so a window procedure can call back
// in. Handing over to another program's window leaves wm().active at 0.
bool is_ours(HWND hwnd) { return wm().find_ours(hwnd) != nullptr; }

// Moves the focus without touching activation.
void move_focus(HWND target) {
  HWND old;
  {
    std::lock_guard guard(wm().lock());
    old = wm().focus;
    if (old == target) return;
    wm().focus = target;
    // The frame remembers the target so that focus_on_activation can return to it. lose_activation
    // clears wm().focus directly instead of calling move_focus, so this memory outlives a
    // deactivation.
    if (HWND top = wm().top_level_of(target))
      if (WindowPtr frame = wm().find_ours(top)) frame->last_focus = target;
  }
  // The loser hears first: going from A to B, A gets FALSE with B in mp1, then B gets TRUE with A
  // in mp1.
  if (old && is_ours(old)) send_message(old, WM_SETFOCUS, MPFROMHWND(target), MPFROMSHORT(FALSE));
  if (target && is_ours(target)) send_message(target, WM_SETFOCUS, MPFROMHWND(old), MPFROMSHORT(TRUE));
}

// Where the focus goes when a frame becomes active.
HWND focus_on_activation(HWND frame) {
  std::lock_guard guard(wm().lock());
  WindowPtr w = wm().find_ours(frame);
  if (!w) return 0;
  // The remembered window counts only while it is the frame itself or still below it; one that now
  // sits under another frame is passed over for the client.
  if (w->last_focus && (w->last_focus == frame || wm().is_descendant(w->last_focus, frame))) return w->last_focus;
  if (HWND client = WinWindowFromID(frame, FID_CLIENT)) return client;
  return frame;
}

// Does nothing for a frame that is not ours. The focus window inside the frame gets its
// WM_SETFOCUS before the frame gets WM_ACTIVATE, and both find the shared state already cleared.
void lose_activation(HWND old_frame, HWND new_frame) {
  if (!old_frame || !is_ours(old_frame)) return;
  {
    std::lock_guard guard(wm().lock());
    if (wm().active == old_frame) wm().active = 0;
  }
  HWND focus;
  {
    std::lock_guard guard(wm().lock());
    focus = wm().focus;
  }
  if (focus && wm().top_level_of(focus) == old_frame) {
    std::lock_guard guard(wm().lock());
    wm().focus = 0;
  }
  if (focus && wm().top_level_of(focus) == old_frame && is_ours(focus))
    send_message(focus, WM_SETFOCUS, MPFROMHWND(0), MPFROMSHORT(FALSE));
  send_message(old_frame, WM_ACTIVATE, MPFROMSHORT(FALSE), MPFROMHWND(new_frame));
}

// Activates one of our top-level windows; `focus` 0 means restore.
bool activate_ours(HWND top, HWND focus) {
  HWND old;
  {
    std::lock_guard guard(wm().lock());
    old = wm().active;
  }
  set_window_pos(top, HWND_TOP, 0, 0, 0, 0, SWP_ZORDER);
  if (WindowPtr w = wm().find_ours(top)) desktop::desktop().activate(w->desktop_id);
  // A frame that is already active is still raised and may have its focus moved, but gets no
  // second WM_ACTIVATE.
  if (old != top) {
    lose_activation(old, top);
    {
      std::lock_guard guard(wm().lock());
      wm().active = top;
    }
    send_message(top, WM_ACTIVATE, MPFROMSHORT(TRUE), MPFROMHWND(top));
  }
  move_focus(focus ? focus : focus_on_activation(top));
  return true;
}

}  // namespace

bool set_active_window(HWND hwnd) {
  HWND top = wm().top_level_of(hwnd);
  WindowPtr w = wm().find(top);
  if (!w) return fail(PMERR_INVALID_HWND, false);
  if (w->kind == WindowKind::kNormal) return activate_ours(top, 0);
  if (!desktop::desktop().activate(w->desktop_id)) return fail(PMERR_INVALID_HWND, false);
  report_foreign_restack(top);
  HWND old;
  {
    std::lock_guard guard(wm().lock());
    old = wm().active;
  }
  lose_activation(old, top);
  return true;
}

void deactivate_window(HWND frame) {
  if (WindowPtr w = wm().find_ours(frame)) desktop::desktop().deactivate(w->desktop_id);
  lose_activation(frame, 0);
}

bool set_focus(HWND hwnd) {
  if (hwnd == 0 || hwnd == HWND_DESKTOP) {
    move_focus(0);
    return true;
  }
  if (!is_ours(hwnd)) return fail(PMERR_INVALID_HWND, false);
  HWND top = wm().top_level_of(hwnd);
  bool active;
  {
    std::lock_guard guard(wm().lock());
    active = top && wm().active == top;
  }
  // A window in an inactive frame takes the focus by way of activation, so the frame's WM_ACTIVATE
  // comes before the window's WM_SETFOCUS.
  if (top && !active) return activate_ours(top, hwnd);
  move_focus(hwnd);
  return true;
}

void desktop_activation_changed(desktop::WindowId id) {
  HWND hwnd = wm().hwnd_for_desktop_id(id);
  if (hwnd && is_ours(hwnd)) {
    activate_ours(hwnd, 0);
    return;
  }
  HWND old;
  {
    std::lock_guard guard(wm().lock());
    old = wm().active;
  }
  // A desktop may report the same change twice by different roads, and
  // late (X tells the focus and the window manager's active window apart):
  // a report that our frame lost the activation, while the desktop says it
  // holds it now, is old news.
  if (old && wm().hwnd_for_desktop_id(desktop::desktop().active_window()) == old) return;
  lose_activation(old, hwnd);
}

void hide_for_destruction(HWND hwnd) {
  std::lock_guard guard(wm().lock());
  if (WindowPtr w = wm().find_ours(hwnd)) {
    w->style &= ~WS_VISIBLE;
    sync_surface(*w);
  }
}

// Clears the state without sending WM_SETFOCUS or WM_ACTIVATE, unlike lose_activation.
void forget_focus_and_activation(HWND hwnd) {
  std::lock_guard guard(wm().lock());
  if (wm().focus == hwnd) wm().focus = 0;
  if (wm().active == hwnd) {
    wm().active = 0;
    if (WindowPtr w = wm().find_ours(hwnd)) desktop::desktop().deactivate(w->desktop_id);
  }
}

}  // namespace os2::pm

extern "C" {

BOOL APIENTRY WinSetActiveWindow(HWND, HWND hwnd) {
  return os2::pm::guarded(BOOL{FALSE}, [&]() -> BOOL { return os2::pm::set_active_window(hwnd); });
}

HWND APIENTRY WinQueryActiveWindow(HWND) {
  using namespace os2::pm;
  std::lock_guard guard(wm().lock());
  if (wm().active) return wm().active;
  // Another program is active: answer with its frame.
  auto id = os2::desktop::desktop().active_window();
  return id ? wm().foreign_hwnd(id) : 0;
}

BOOL APIENTRY WinSetFocus(HWND, HWND hwndNewFocus) {
  return os2::pm::guarded(BOOL{FALSE}, [&]() -> BOOL { return os2::pm::set_focus(hwndNewFocus); });
}

HWND APIENTRY WinQueryFocus(HWND) {
  std::lock_guard guard(os2::pm::wm().lock());
  return os2::pm::wm().focus;
}

}  // extern "C"
