// SC_MOVE and SC_SIZE: the user places a frame without its border or
// title bar. The arrow keys move the frame (or, sizing, its right and
// bottom edges) by a step, a pixel with Ctrl; the pointer's movement moves
// it as much; Enter or a click keeps the new place, as does turning to
// another window, and Esc puts the old one back. While it runs, an input
// hook takes every key and pointer event, as menu mode does. See frame.h.
#include <algorithm>
#include <mutex>

#include "pm/frame.h"
#include "pm/hooks.h"
#include "pm/messages.h"
#include "pm/placement.h"
#include "pm/window_manager.h"

namespace os2::pm {

namespace {

constexpr LONG kStep = 8;  // pixels per arrow key

struct Tracking {
  std::mutex mutex;
  HWND frame = 0;  // 0: nothing is being tracked
  FrameTrack kind = FrameTrack::kMove;
  SWP start{};       // where Esc puts the frame back
  POINTL pointer{};  // the pointer's last position, desktop coordinates
};

Tracking& tracking() {
  static auto* const t = new Tracking();
  return *t;
}

LONG title_height() { return WinQuerySysValue(HWND_DESKTOP, SV_CYTITLEBAR); }

// A moved frame keeps part of its title row on the screen, to be grabbed again.
SWP kept_on_screen(SWP r) {
  LONG cx = WinQuerySysValue(HWND_DESKTOP, SV_CXSCREEN), cy = WinQuerySysValue(HWND_DESKTOP, SV_CYSCREEN);
  LONG room = 2 * title_height();
  r.x = std::clamp(r.x, room - r.cx, cx - room);
  r.y = std::clamp(r.y, title_height() - r.cy, cy - r.cy);
  return r;
}

// A sized frame keeps its border, its title row and a little client.
SWP kept_usable(HWND frame, SWP r, LONG top) {
  ULONG flags = 0;
  {
    std::lock_guard guard(wm().lock());
    if (WindowPtr w = wm().find_ours(frame)) flags = w->frame_flags;
  }
  FrameBorder b = frame_border(flags);
  r.cx = std::max(r.cx, 2 * b.cx + 4 * title_height());
  r.cy = std::max(r.cy, 2 * b.cy + 2 * title_height());
  r.y = top - r.cy;
  return r;
}

// Moves the frame by (dx, dy), or its right edge by dx and its bottom
// edge by dy, its top left staying where it is.
void shift(HWND frame, FrameTrack kind, LONG dx, LONG dy) {
  SWP now{};
  if (!query_window_pos(frame, now)) return;
  if (kind == FrameTrack::kMove) {
    now.x += dx, now.y += dy;
    now = kept_on_screen(now);
  } else {
    LONG top = now.y + now.cy;
    now.cx += dx, now.cy -= dy;
    now = kept_usable(frame, now, top);
  }
  set_window_pos(frame, 0, now.x, now.y, now.cx, now.cy, SWP_MOVE | SWP_SIZE);
}

void finish(bool keep) {
  HWND frame;
  SWP start;
  {
    std::lock_guard lock(tracking().mutex);
    frame = tracking().frame;
    start = tracking().start;
    tracking().frame = 0;
  }
  if (frame && !keep) set_window_pos(frame, 0, start.x, start.y, start.cx, start.cy, SWP_MOVE | SWP_SIZE);
}

void key(HWND frame, FrameTrack kind, USHORT flags, USHORT vk) {
  if ((flags & KC_KEYUP) || !(flags & KC_VIRTUALKEY)) return;
  LONG step = (flags & KC_CTRL) ? 1 : kStep;
  switch (vk) {
    case VK_LEFT: shift(frame, kind, -step, 0); break;
    case VK_RIGHT: shift(frame, kind, step, 0); break;
    case VK_UP: shift(frame, kind, 0, step); break;
    case VK_DOWN: shift(frame, kind, 0, -step); break;
    case VK_ENTER:
    case VK_NEWLINE: finish(true); break;
    case VK_ESC: finish(false); break;
  }
}

void follow_pointer(HWND frame, FrameTrack kind, POINTL at) {
  POINTL last;
  {
    std::lock_guard lock(tracking().mutex);
    last = tracking().pointer;
    tracking().pointer = at;
  }
  if (at.x != last.x || at.y != last.y) shift(frame, kind, at.x - last.x, at.y - last.y);
}

BOOL tracking_hook(HAB, PQMSG q, ULONG) {
  HWND frame;
  FrameTrack kind;
  {
    std::lock_guard lock(tracking().mutex);
    frame = tracking().frame;
    kind = tracking().kind;
  }
  if (!frame) return FALSE;
  // The frame went, or the user turned to another window: it stays where it is.
  if (!WinIsWindow(0, frame) || WinQueryActiveWindow(HWND_DESKTOP) != frame) {
    finish(true);
    return FALSE;
  }
  if (q->msg == WM_CHAR) {
    key(frame, kind, SHORT1FROMMP(q->mp1), SHORT2FROMMP(q->mp2));
    return TRUE;
  }
  if (!is_pointer_message(q->msg)) return FALSE;
  if (q->msg == WM_MOUSEMOVE) follow_pointer(frame, kind, q->ptl);
  // The release ends it, so the press and the release are both taken.
  if (q->msg == WM_BUTTON1UP || q->msg == WM_BUTTON2UP || q->msg == WM_BUTTON3UP) finish(true);
  return TRUE;
}

void install_hook_once() {
  static std::once_flag once;
  std::call_once(once, [] { set_layer_input_hook(tracking_hook); });
}

}  // namespace

bool track_frame(HWND frame, FrameTrack kind) {
  SWP start{};
  if (!wm().find_ours(frame) || !query_window_pos(frame, start)) return fail(PMERR_INVALID_HWND, false);
  if (start.fl & (SWP_MINIMIZE | SWP_MAXIMIZE | SWP_HIDE)) return false;
  install_hook_once();
  auto pointer = desktop::desktop().pointer();
  std::lock_guard lock(tracking().mutex);
  tracking().frame = frame;
  tracking().kind = kind;
  tracking().start = start;
  tracking().pointer = {pointer.x, pointer.y};
  return true;
}

}  // namespace os2::pm
