// WinSetWindowPos and its relatives. A change to one of our windows is
// applied, then the window hears of it by WM_WINDOWPOSCHANGED (mp1 two
// SWPs, the new one and the old one); the default procedure turns that
// into WM_SIZE and, for CS_MOVENOTIFY classes, WM_MOVE. A frame about to
// be minimized, maximized or restored first gets WM_MINMAXFRAME with the
// SWP it will take, and keeps its restore rectangle in its frame words.
// Other programs' frames are moved, shown and stacked through the Desktop.
#include "pm/placement.h"

#include "desktop/desktop.h"
#include "pm/activation.h"
#include "pm/frame.h"
#include "pm/hooks.h"
#include "pm/messages.h"
#include "pm/paint.h"
#include "pm/window_manager.h"
#include "pm/window_tree.h"

namespace os2::pm {

namespace {

constexpr ULONG kStateFlags = SWP_MINIMIZE | SWP_MAXIMIZE | SWP_RESTORE;

SWP swp_of(const Window& w) {
  SWP swp{};
  swp.hwnd = w.hwnd;
  swp.x = w.x;
  swp.y = w.y;
  swp.cx = w.cx;
  swp.cy = w.cy;
  swp.fl = (w.visible() ? SWP_SHOW : SWP_HIDE) | (w.style & WS_MINIMIZED ? SWP_MINIMIZE : 0) |
           (w.style & WS_MAXIMIZED ? SWP_MAXIMIZE : 0);
  return swp;
}

// The rectangle and state bits a frame takes for a minimize, maximize or
// restore request; updates the restore rectangle on the way.
void apply_state_change(Window& w, SWP& target, ULONG fl, LONG x, LONG y, LONG cx, LONG cy) {
  bool in_normal = !(w.style & (WS_MINIMIZED | WS_MAXIMIZED));
  if (fl & (SWP_MINIMIZE | SWP_MAXIMIZE)) {
    if (in_normal) w.restore = {w.x, w.y, w.cx, w.cy};
    // A frame minimized or maximized with SWP_MOVE/SWP_SIZE in the same
    // call takes them as the place to restore to, as a program starting
    // minimized at a remembered place expects.
    if (fl & SWP_MOVE) w.restore.x = x, w.restore.y = y;
    if (fl & SWP_SIZE) w.restore.cx = cx, w.restore.cy = cy;
  }
  if (fl & SWP_MINIMIZE) {
    w.style = (w.style | WS_MINIMIZED) & ~WS_MAXIMIZED;
    target.x = w.minimize_x;
    target.y = w.minimize_y;
    target.cx = WinQuerySysValue(HWND_DESKTOP, SV_CXICON) + 8;
    target.cy = WinQuerySysValue(HWND_DESKTOP, SV_CYICON) + 8;
  } else if (fl & SWP_MAXIMIZE) {
    w.style = (w.style | WS_MAXIMIZED) & ~WS_MINIMIZED;
    RestoreRect m = maximized_rect(w);
    target.x = m.x, target.y = m.y, target.cx = m.cx, target.cy = m.cy;
  } else if (!in_normal) {  // SWP_RESTORE
    w.style &= ~(WS_MINIMIZED | WS_MAXIMIZED);
    target.x = (fl & SWP_MOVE) ? x : w.restore.x;
    target.y = (fl & SWP_MOVE) ? y : w.restore.y;
    target.cx = (fl & SWP_SIZE) ? cx : w.restore.cx;
    target.cy = (fl & SWP_SIZE) ? cy : w.restore.cy;
  }
}

desktop::StackPlace stack_place(HWND behind, desktop::WindowId& sibling) {
  if (behind == HWND_TOP) return desktop::StackPlace::kTop;
  if (behind == HWND_BOTTOM) return desktop::StackPlace::kBottom;
  WindowPtr s = wm().find(behind);
  sibling = s ? s->desktop_id : 0;
  return desktop::StackPlace::kBehind;
}

bool restack_top_level(desktop::WindowId id, HWND behind) {
  desktop::WindowId sibling = 0;
  auto place = stack_place(behind, sibling);
  if (place == desktop::StackPlace::kBehind && !sibling) return false;
  return desktop::desktop().restack(id, place, sibling);
}

// The state flags of a request that change a frame's state: minimizing a
// frame that is not minimized, maximizing one that is not maximized,
// restoring one that is either.
ULONG state_transition(const WindowPtr& w, ULONG fl) {
  std::lock_guard guard(wm().lock());
  if (!w->is_frame) return 0;
  if (fl & SWP_MINIMIZE) return (w->style & WS_MINIMIZED) ? 0 : SWP_MINIMIZE;
  if (fl & SWP_MAXIMIZE) return (w->style & WS_MAXIMIZED) ? 0 : SWP_MAXIMIZE;
  if (fl & SWP_RESTORE) return (w->style & (WS_MINIMIZED | WS_MAXIMIZED)) ? SWP_RESTORE : 0;
  return 0;
}

// Sends WM_MINMAXFRAME to a frame about to change state. The frame's
// procedure passes it on to its client.
void announce_min_max(const WindowPtr& w, ULONG fl, LONG x, LONG y, LONG cx, LONG cy) {
  ULONG transition = state_transition(w, fl);
  if (!transition) return;
  SWP swp{};
  swp.fl = transition;
  swp.hwnd = w->hwnd;
  swp.x = x, swp.y = y, swp.cx = cx, swp.cy = cy;
  send_message(w->hwnd, WM_MINMAXFRAME, &swp, nullptr);
}

struct Outcome {
  SWP old{}, now{};
  ULONG changed = 0;  // SWP_* bits that took effect
};

Outcome apply_to_window(const WindowPtr& w, HWND behind, LONG x, LONG y, LONG cx, LONG cy, ULONG fl) {
  std::lock_guard guard(wm().lock());
  Outcome out;
  out.old = swp_of(*w);
  SWP target = out.old;
  // A minimize or maximize request always takes SWP_MOVE/SWP_SIZE as the
  // restore place; a restore of a frame in the normal state is a plain move.
  bool state_change = w->is_frame && ((fl & (SWP_MINIMIZE | SWP_MAXIMIZE)) ||
                                      ((fl & SWP_RESTORE) && (w->style & (WS_MINIMIZED | WS_MAXIMIZED))));
  ULONG before = w->style & (WS_MINIMIZED | WS_MAXIMIZED);
  if (state_change) apply_state_change(*w, target, fl, x, y, cx, cy);
  if (!state_change && (fl & SWP_MOVE)) target.x = x, target.y = y;
  if (!state_change && (fl & SWP_SIZE)) target.cx = cx, target.cy = cy;
  if (target.x != w->x || target.y != w->y) out.changed |= SWP_MOVE;
  if (target.cx != w->cx || target.cy != w->cy) out.changed |= SWP_SIZE;
  w->x = target.x, w->y = target.y, w->cx = target.cx, w->cy = target.cy;
  if ((fl & SWP_SHOW) && !w->visible()) w->style |= WS_VISIBLE, out.changed |= SWP_SHOW;
  if ((fl & SWP_HIDE) && w->visible()) w->style &= ~WS_VISIBLE, out.changed |= SWP_HIDE;
  if ((w->style & (WS_MINIMIZED | WS_MAXIMIZED)) != before) out.changed |= fl & kStateFlags;
  if (fl & SWP_ZORDER) {
    bool moved = w->top_level() ? restack_top_level(w->desktop_id, behind) : true;
    if (!w->top_level())
      if (WindowPtr parent = wm().find(w->parent)) link_child(*parent, w->hwnd, behind);
    if (moved) out.changed |= SWP_ZORDER;
  }
  sync_surface(*w);
  out.now = swp_of(*w);
  out.now.fl = out.changed;
  out.now.hwndInsertBehind = behind;
  return out;
}

// A window that grew shows new area: it is invalid (the bounding
// rectangle of the new strips). CS_SIZEREDRAW makes any size change
// repaint the whole window.
void invalidate_for_size(const WindowPtr& w, const Outcome& out) {
  if (w->window_class && (w->window_class->style & CS_SIZEREDRAW)) {
    invalidate_window(w->hwnd, nullptr, true);
    return;
  }
  const SWP& o = out.old;
  const SWP& n = out.now;
  if (n.cx <= o.cx && n.cy <= o.cy) return;
  RECTL fresh{n.cx > o.cx ? o.cx : 0, n.cy > o.cy ? o.cy : 0, n.cx, n.cy};
  if (n.cx > o.cx && n.cy > o.cy) fresh = {0, 0, n.cx, n.cy};
  invalidate_window(w->hwnd, &fresh, true);
}

// A child that moved or shrank leaves pixels of its old place in its
// parent's surface, and a moved child's own pixels are not carried along:
// the parent repaints the old place and a moved child repaints itself.
void invalidate_for_child_move(const WindowPtr& w, const Outcome& out) {
  if (w->top_level() || !w->visible() || !(out.changed & (SWP_MOVE | SWP_SIZE))) return;
  const SWP& o = out.old;
  RECTL left_behind{o.x, o.y, o.x + o.cx, o.y + o.cy};
  invalidate_window(w->parent, &left_behind, true);
  if (out.changed & SWP_MOVE) invalidate_window(w->hwnd, nullptr, true);
}

void announce_changes(const WindowPtr& w, const Outcome& out) {
  if (out.changed & SWP_SHOW) send_message(w->hwnd, WM_SHOW, MPFROMLONG(TRUE), nullptr);
  if (out.changed & SWP_HIDE) send_message(w->hwnd, WM_SHOW, MPFROMLONG(FALSE), nullptr);
  if (out.changed & SWP_SHOW)
    invalidate_window(w->hwnd, nullptr, true);
  else if (out.changed & SWP_SIZE)
    invalidate_for_size(w, out);
  invalidate_for_child_move(w, out);
  if (!out.changed) return;
  SWP pair[2] = {out.now, out.old};
  send_message(w->hwnd, WM_WINDOWPOSCHANGED, pair, MPFROMLONG(out.changed));
}

bool set_foreign_pos(const WindowPtr& w, HWND behind, LONG x, LONG y, LONG cx, LONG cy, ULONG fl) {
  auto& d = desktop::desktop();
  auto program = d.foreign_program(w->desktop_id);
  if (!program) return fail(PMERR_INVALID_HWND, false);
  bool ok = true;
  if (fl & (SWP_MOVE | SWP_SIZE)) {
    desktop::Rect r = program->frame;
    if (fl & SWP_MOVE) r.x = x, r.y = y;
    if (fl & SWP_SIZE) r.cx = cx, r.cy = cy;
    ok &= d.move_foreign(w->desktop_id, r);
  }
  if (fl & SWP_SHOW) ok &= d.set_foreign_visible(w->desktop_id, true);
  if (fl & SWP_HIDE) ok &= d.set_foreign_visible(w->desktop_id, false);
  if (fl & SWP_MINIMIZE) ok &= d.set_foreign_state(w->desktop_id, desktop::WindowState::kMinimized);
  if (fl & SWP_MAXIMIZE) ok &= d.set_foreign_state(w->desktop_id, desktop::WindowState::kMaximized);
  if (fl & SWP_RESTORE) ok &= d.set_foreign_state(w->desktop_id, desktop::WindowState::kNormal);
  if (fl & SWP_ZORDER) {
    bool moved = restack_top_level(w->desktop_id, behind);
    ok &= moved;
    if (moved) report_foreign_restack(w->hwnd);
  }
  if (fl & SWP_ACTIVATE) ok &= set_active_window(w->hwnd);
  return ok;
}

}  // namespace

bool set_window_pos(HWND hwnd, HWND behind, LONG x, LONG y, LONG cx, LONG cy, ULONG fl) {
  WindowPtr w = wm().find(hwnd);
  if (!w || w->kind == WindowKind::kDesktop || w->kind == WindowKind::kObject) return fail(PMERR_INVALID_HWND, false);
  if (w->kind == WindowKind::kForeign) return set_foreign_pos(w, behind, x, y, cx, cy, fl);
  if ((fl & SWP_ZORDER) && behind != HWND_TOP && behind != HWND_BOTTOM && !wm().find(behind))
    return fail(PMERR_INVALID_HWND, false);
  announce_min_max(w, fl, x, y, cx, cy);
  Outcome out = apply_to_window(w, behind, x, y, cx, cy, fl);
  announce_changes(w, out);
  if ((fl & SWP_ACTIVATE) && w->top_level()) set_active_window(hwnd);
  if ((fl & SWP_DEACTIVATE) && wm().active == hwnd) deactivate_window(hwnd);
  return true;
}

bool query_window_pos(HWND hwnd, SWP& swp) {
  WindowPtr w = wm().find(hwnd);
  if (!w || w->kind == WindowKind::kObject) return fail(PMERR_INVALID_HWND, false);
  swp = SWP{};
  swp.hwnd = hwnd;
  if (w->kind == WindowKind::kDesktop) {
    auto size = desktop::desktop().screen_size();
    swp.cx = size.cx, swp.cy = size.cy, swp.fl = SWP_SHOW;
    return true;
  }
  if (w->kind == WindowKind::kForeign) {
    auto program = desktop::desktop().foreign_program(w->desktop_id);
    if (!program) return fail(PMERR_INVALID_HWND, false);
    swp.x = program->frame.x, swp.y = program->frame.y, swp.cx = program->frame.cx, swp.cy = program->frame.cy;
    swp.fl = program->visible ? SWP_SHOW : SWP_HIDE;
    if (program->state == desktop::WindowState::kMinimized) swp.fl |= SWP_MINIMIZE;
    if (program->state == desktop::WindowState::kMaximized) swp.fl |= SWP_MAXIMIZE;
    return true;
  }
  std::lock_guard guard(wm().lock());
  swp = swp_of(*w);
  return true;
}

void report_foreign_restack(HWND hwnd) {
  SWP pair[2]{};
  if (!query_window_pos(hwnd, pair[0])) return;
  pair[1] = pair[0];
  pair[0].fl = SWP_ZORDER;
  call_send_hooks(hwnd, WM_WINDOWPOSCHANGED, pair, MPFROMLONG(SWP_ZORDER), false);
}

}  // namespace os2::pm

extern "C" {

BOOL APIENTRY WinSetWindowPos(HWND hwnd, HWND hwndInsertBehind, LONG x, LONG y, LONG cx, LONG cy, ULONG fl) {
  return os2::pm::guarded(BOOL{FALSE}, [&]() -> BOOL {
    return os2::pm::set_window_pos(hwnd, hwndInsertBehind, x, y, cx, cy, fl);
  });
}

BOOL APIENTRY WinQueryWindowPos(HWND hwnd, PSWP pswp) {
  if (!pswp) return os2::pm::fail(PMERR_INVALID_PARAMETER, FALSE);
  return os2::pm::query_window_pos(hwnd, *pswp);
}

BOOL APIENTRY WinShowWindow(HWND hwnd, BOOL fShow) {
  return os2::pm::set_window_pos(hwnd, 0, 0, 0, 0, 0, fShow ? SWP_SHOW : SWP_HIDE);
}

}  // extern "C"
