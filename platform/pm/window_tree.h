// The window tree's small operations, shared by creation, destruction,
// placement and the WinQueryWindow family. Call with wm().lock() held.
#pragma once

#include "pm/window.h"
#include "pm/window_manager.h"

namespace os2::pm {

// Links a new window into its parent's children at the given z place
// (HWND_TOP, HWND_BOTTOM or a sibling to go behind).
void link_child(Window& parent, HWND hwnd, HWND insert_behind);
void unlink_child(Window& parent, HWND hwnd);

// The top-level windows, ours and foreign, topmost first (from the desktop).
std::vector<HWND> top_level_z_order();

// The z-ordered children of a window (top-level windows for the desktop).
std::vector<HWND> children_in_z_order(const Window& parent);

// The desktop's record of one of our top-level windows.
desktop::SurfaceInfo surface_info(const Window& w);
void sync_surface(const Window& w);

// The window's lower-left corner in desktop coordinates.
POINTL window_origin_on_desktop(HWND hwnd);

}  // namespace os2::pm
