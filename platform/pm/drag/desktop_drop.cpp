// See desktop_drop.h. Installed as the PM input code's drop and drag
// handlers when the library loads.
#include "pm/drag/desktop_drop.h"

#include "desktop/desktop.h"
#include "pm/desktop_input.h"
#include "pm/drag/drag_source.h"
#include "pm/drag/layer_drag.h"
#include "pm/window_manager.h"

namespace os2::pm::drag {

namespace {

// The drag from the Desktop now under way, if any. Only the thread that
// delivers desktop events touches it (pump_desktop_events holds its lock).
struct DesktopDrag {
  uint64_t id = 0;
  PDRAGINFO info = nullptr;  // null when the drag carries nothing we can name
  HWND over = 0;             // the window that heard the last DM_DRAGOVER
  MRESULT answer = nullptr;  // its answer
};
DesktopDrag g_drag;

// Our window under a desktop point that takes drops; 0 for none.
HWND target_at(LONG x, LONG y) {
  POINTL p{x, y};
  HWND hwnd = WinWindowFromPoint(HWND_DESKTOP, &p, TRUE);
  return hwnd && hwnd != HWND_DESKTOP && wm().find_ours(hwnd) && takes_input(hwnd) ? hwnd : 0;
}

void leave_window() {
  if (g_drag.over) WinSendMsg(g_drag.over, DM_DRAGLEAVE, MPFROMP(g_drag.info), nullptr);
  g_drag.over = 0;
  g_drag.answer = nullptr;
}

void end_drag() {
  if (g_drag.info) end_layer_drag(g_drag.info);
  g_drag = DesktopDrag{};
}

// An answer may end a drag at once (the memory desktop's own drags, whose
// button went up while the answer was awaited): what it caused is taken
// now, so this delivery goes on with it rather than leaving it for a wake
// that this thread, being awake, never gets.
void take_caused_events() { take_desktop_events(); }

void drag_over(const desktop::DragOver& e) {
  if (g_drag.id != e.drag) {
    leave_window();
    end_drag();
    g_drag.id = e.drag;
    g_drag.info = e.content ? build_layer_draginfo(*e.content) : nullptr;
  }
  HWND target = g_drag.info ? target_at(e.x, e.y) : 0;
  if (target != g_drag.over) leave_window();
  g_drag.over = target;
  if (target) {
    g_drag.info->xDrop = static_cast<SHORT>(e.x);
    g_drag.info->yDrop = static_cast<SHORT>(e.y);
    g_drag.answer = WinSendMsg(target, DM_DRAGOVER, MPFROMP(g_drag.info), MPFROM2SHORT(e.x, e.y));
  }
  desktop::desktop().answer_drag(e.drag, e.sequence, drop_action(g_drag.answer));
  take_caused_events();
}

void drag_dropped(const desktop::DragDropped& e) {
  if (g_drag.id != e.drag) {
    desktop::desktop().finish_drag(e.drag, false);
    return;
  }
  bool take = g_drag.over && SHORT1FROMMR(g_drag.answer) == DOR_DROP && takes_input(g_drag.over);
  if (take)
    WinSendMsg(g_drag.over, DM_DROP, MPFROMP(g_drag.info), nullptr);
  else
    leave_window();
  end_drag();
  desktop::desktop().finish_drag(e.drag, take);
  take_caused_events();
}

void drag_left(const desktop::DragLeft& e) {
  if (g_drag.id != e.drag) return;
  leave_window();
  end_drag();
}

void deliver_drag(const desktop::Event& event) {
  if (auto* e = std::get_if<desktop::DragOver>(&event)) drag_over(*e);
  if (auto* e = std::get_if<desktop::DragDropped>(&event)) drag_dropped(*e);
  if (auto* e = std::get_if<desktop::DragLeft>(&event)) drag_left(*e);
  if (auto* e = std::get_if<desktop::DragFinished>(&event)) own_drag_finished(*e);
}

const bool g_installed = (set_drop_handler(deliver_dropped_files), set_drag_handler(deliver_drag), true);

}  // namespace

void deliver_dropped_files(HWND target, POINTL point, const std::vector<std::string>& host_paths) {
  if (!takes_input(target)) return;
  PDRAGINFO info = build_layer_draginfo(desktop::DragContent{host_paths, {}});
  if (!info) return;
  WinMapWindowPoints(target, HWND_DESKTOP, &point, 1);
  info->xDrop = static_cast<SHORT>(point.x);
  info->yDrop = static_cast<SHORT>(point.y);
  MRESULT answer = WinSendMsg(target, DM_DRAGOVER, MPFROMP(info), MPFROM2SHORT(info->xDrop, info->yDrop));
  if (SHORT1FROMMR(answer) == DOR_DROP)
    WinSendMsg(target, DM_DROP, MPFROMP(info), nullptr);
  else
    WinSendMsg(target, DM_DRAGLEAVE, MPFROMP(info), nullptr);
  end_layer_drag(info);
}

}  // namespace os2::pm::drag
