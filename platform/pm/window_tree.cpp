// See window_tree.h.
#include "pm/window_tree.h"

#include <algorithm>

#include "os2/controls.h"

namespace os2::pm {

// Erasing the handle first lets the call also move a child that is already linked. With children
// {5, 7, 9}, linking 9 behind 5 gives {5, 9, 7}.
void link_child(Window& parent, HWND hwnd, HWND insert_behind) {
  auto& kids = parent.children;
  std::erase(kids, hwnd);
  if (insert_behind == HWND_TOP || insert_behind == 0) {
    kids.insert(kids.begin(), hwnd);
    return;
  }
  auto sibling = std::find(kids.begin(), kids.end(), insert_behind);
  // A sibling not in the list, or the window named as its own sibling, puts it at the bottom;
  // stepping past end() would be undefined.
  if (insert_behind == HWND_BOTTOM || sibling == kids.end())
    kids.push_back(hwnd);
  else
    kids.insert(sibling + 1, hwnd);
}

void unlink_child(Window& parent, HWND hwnd) { std::erase(parent.children, hwnd); }

std::vector<HWND> top_level_z_order() {
  std::vector<HWND> out;
  auto stack = desktop::desktop().stacking();
  // stacking() runs bottom to top, so it is read backwards.
  for (auto it = stack.rbegin(); it != stack.rend(); ++it) {
    HWND hwnd = wm().hwnd_for_desktop_id(*it);
    // A foreign window met for the first time gets its handle here, so this query can add to the
    // window table.
    if (!hwnd) hwnd = wm().foreign_hwnd(*it);
    if (hwnd) out.push_back(hwnd);
  }
  return out;
}

std::vector<HWND> children_in_z_order(const Window& parent) {
  if (parent.kind == WindowKind::kDesktop) return top_level_z_order();
  return parent.children;
}

desktop::SurfaceInfo surface_info(const Window& w) {
  desktop::SurfaceInfo info;
  info.title = w.text;
  info.frame = {w.x, w.y, w.cx, w.cy};
  info.visible = w.visible();
  // Minimized wins when both style bits are set.
  info.state = (w.style & WS_MINIMIZED)   ? desktop::WindowState::kMinimized
               : (w.style & WS_MAXIMIZED) ? desktop::WindowState::kMaximized
                                          : desktop::WindowState::kNormal;
  // Top-level windows other than frames are menus and drop-downs.
  info.popup = !w.is_frame;
  // A dialog border, by style or by the frame's creation flags, is not
  // for sizing.
  info.sizeable = w.is_frame && !(w.style & FS_DLGBORDER) && !(w.frame_flags & FCF_DLGBORDER);
  return info;
}

void sync_surface(const Window& w) {
  // Style changes arrive here for child windows too, which have no surface to update.
  if (w.kind == WindowKind::kNormal && w.top_level() && w.desktop_id)
    desktop::desktop().update_surface(w.desktop_id, surface_info(w));
}

// Adds up parent-relative offsets: a child at (10, 20) in a frame at (100, 50) gives (110, 70). An
// unknown handle gives (0, 0).
POINTL window_origin_on_desktop(HWND hwnd) {
  POINTL p{0, 0};
  for (WindowPtr w = wm().find(hwnd); w && w->kind != WindowKind::kDesktop; w = wm().find(w->parent)) {
    if (w->kind == WindowKind::kObject) break;
    if (w->kind == WindowKind::kForeign) {
      if (auto f = desktop::desktop().foreign_program(w->desktop_id)) {
        p.x += f->frame.x;
        p.y += f->frame.y;
      }
      break;
    }
    p.x += w->x;
    p.y += w->y;
  }
  return p;
}

}  // namespace os2::pm
