// Coordinates: WinQueryWindowRect, WinMapWindowPoints, WinWindowFromPoint,
// and the pointer and shift-key state from the Desktop.
#include <algorithm>

#include "desktop/desktop.h"
#include "pm/desktop_input.h"
#include "pm/messages.h"
#include "pm/placement.h"
#include "pm/window_manager.h"
#include "pm/window_tree.h"

using namespace os2::pm;

namespace {

bool contains(const SWP& swp, LONG x, LONG y) {
  return x >= swp.x && x < swp.x + swp.cx && y >= swp.y && y < swp.y + swp.cy;
}

bool showing_at(HWND hwnd, LONG x, LONG y) {
  SWP swp;
  return query_window_pos(hwnd, swp) && (swp.fl & SWP_SHOW) && contains(swp, x, y);
}

// A window of a CS_HITTEST class that answers HT_TRANSPARENT lets the
// point through to what lies under it (a group box over its radio buttons).
bool transparent(HWND hwnd, LONG x, LONG y) {
  {
    std::lock_guard guard(wm().lock());
    WindowPtr w = wm().find_ours(hwnd);
    if (!w || !w->window_class || !(w->window_class->style & CS_HITTEST)) return false;
  }
  return static_cast<LONG>(LONGFROMMR(send_message(hwnd, WM_HITTEST, MPFROM2SHORT(x, y), nullptr))) == HT_TRANSPARENT;
}

// The deepest visible child of `parent` at (x, y) in parent coordinates.
HWND deepest_child(HWND parent, LONG x, LONG y) {
  std::vector<HWND> kids;
  {
    std::lock_guard guard(wm().lock());
    if (WindowPtr w = wm().find_ours(parent)) kids = w->children;
  }
  for (HWND kid : kids) {
    if (!showing_at(kid, x, y)) continue;
    SWP swp;
    query_window_pos(kid, swp);
    if (transparent(kid, x - swp.x, y - swp.y)) continue;
    HWND deeper = deepest_child(kid, x - swp.x, y - swp.y);
    return deeper ? deeper : kid;
  }
  return 0;
}

// Our top-level windows showing at a desktop point, with their desktop ids.
std::vector<std::pair<HWND, os2::desktop::WindowId>> ours_at(LONG x, LONG y) {
  std::vector<std::pair<HWND, os2::desktop::WindowId>> tops;
  {
    std::lock_guard guard(wm().lock());
    for (HWND top : wm().desktop_window()->children)
      if (WindowPtr w = wm().find_ours(top)) tops.emplace_back(top, w->desktop_id);
  }
  std::erase_if(tops, [&](const auto& top) { return !showing_at(top.first, x, y); });
  return tops;
}

// The top-level window at a desktop point, ours or another program's. The
// desktop answers for other programs from what it keeps; the whole stack
// is read only when more than one window holds the point.
HWND top_level_at(LONG x, LONG y) {
  auto& d = os2::desktop::desktop();
  auto ours = ours_at(x, y);
  os2::desktop::WindowId foreign = d.foreign_window_at(x, y);
  if (ours.empty()) return foreign ? wm().foreign_hwnd(foreign) : 0;
  if (!foreign && ours.size() == 1) return ours.front().first;
  auto stack = d.stacking();
  for (auto it = stack.rbegin(); it != stack.rend(); ++it) {
    if (*it == foreign) return wm().foreign_hwnd(foreign);
    for (const auto& [hwnd, id] : ours)
      if (id == *it) return hwnd;
  }
  return 0;
}

}  // namespace

extern "C" {

BOOL APIENTRY WinQueryWindowRect(HWND hwnd, PRECTL prcl) {
  if (!prcl) return fail(PMERR_INVALID_PARAMETER, FALSE);
  SWP swp;
  if (!query_window_pos(hwnd, swp)) return FALSE;
  *prcl = {0, 0, swp.cx, swp.cy};
  return TRUE;
}

BOOL APIENTRY WinMapWindowPoints(HWND hwndFrom, HWND hwndTo, PPOINTL prgptl, LONG cwpt) {
  if (!wm().find(hwndFrom) || !wm().find(hwndTo)) return fail(PMERR_INVALID_HWND, FALSE);
  if (cwpt < 0 || (cwpt && !prgptl)) return fail(PMERR_INVALID_PARAMETER, FALSE);
  POINTL from, to;
  {
    std::lock_guard guard(wm().lock());
    from = window_origin_on_desktop(hwndFrom);
    to = window_origin_on_desktop(hwndTo);
  }
  for (LONG i = 0; i < cwpt; ++i) {
    prgptl[i].x += from.x - to.x;
    prgptl[i].y += from.y - to.y;
  }
  return TRUE;
}

HWND APIENTRY WinWindowFromPoint(HWND hwnd, PPOINTL pptl, BOOL fChildren) {
  if (!pptl) return fail(PMERR_INVALID_PARAMETER, HWND{0});
  if (hwnd != HWND_DESKTOP) {
    if (!wm().find_ours(hwnd)) return fail(PMERR_INVALID_HWND, HWND{0});
    RECTL r;
    WinQueryWindowRect(hwnd, &r);
    if (pptl->x < 0 || pptl->y < 0 || pptl->x >= r.xRight || pptl->y >= r.yTop) return 0;
    HWND child = fChildren ? deepest_child(hwnd, pptl->x, pptl->y) : 0;
    return child ? child : hwnd;
  }
  HWND top = top_level_at(pptl->x, pptl->y);
  if (!top || !fChildren || !wm().find_ours(top)) return top;
  SWP swp;
  query_window_pos(top, swp);
  HWND child = deepest_child(top, pptl->x - swp.x, pptl->y - swp.y);
  return child ? child : top;
}

BOOL APIENTRY WinQueryPointerPos(HWND, PPOINTL pptl) {
  if (!pptl) return fail(PMERR_INVALID_PARAMETER, FALSE);
  auto pointer = os2::desktop::desktop().pointer();
  *pptl = {pointer.x, pointer.y};
  return TRUE;
}

LONG APIENTRY WinGetKeyState(HWND, LONG vkey) {
  // 0x8000: the key is down (a negative SHORT), as PM reports it.
  auto pointer = os2::desktop::desktop().pointer();
  bool down = false;
  switch (vkey) {
    case VK_BUTTON1: down = pointer.buttons & os2::desktop::kButton1; break;
    case VK_BUTTON2: down = pointer.buttons & os2::desktop::kButton2; break;
    case VK_BUTTON3: down = pointer.buttons & os2::desktop::kButton3; break;
    case VK_SHIFT: down = pointer.modifiers & os2::desktop::kShift; break;
    case VK_CTRL: down = pointer.modifiers & os2::desktop::kCtrl; break;
    case VK_ALT: down = pointer.modifiers & os2::desktop::kAlt; break;
  }
  return down ? 0x8000 : 0;
}

HWND APIENTRY WinQueryDesktopWindow(HAB, ULONG) { return HWND_DESKTOP; }

}  // extern "C"
