// See window_provider.h. Each provider's own file says what it needs of
// the compositor; this one only picks.
#include "desktop/wayland/window_provider.h"

#include <algorithm>

#include "desktop/wayland/gnome_windows.h"
#include "desktop/wayland/plasma_windows.h"
#include "desktop/wayland/wlr_toplevels.h"

namespace os2::desktop::wayland {

std::vector<WindowId> WindowProvider::stacking(const std::vector<WindowId>& ours) const {
  std::vector<WindowId> out;
  for (const ForeignProgram& p : programs()) out.push_back(p.id);
  out.insert(out.end(), ours.begin(), ours.end());
  return out;
}

std::unique_ptr<WindowProvider> make_window_provider(WaylandDesktop& desktop) {
  // KWin: KDE's window management.
  if (auto kde = PlasmaWindows::create(desktop)) return kde;
  // wlroots compositors (sway): the foreign toplevel list, with sway's IPC.
  if (auto wlr = WlrToplevels::create(desktop)) return wlr;
  // GNOME Shell offers no protocol for it: our extension on the session bus.
  if (auto gnome = GnomeWindows::open(desktop)) return gnome;
  return nullptr;
}

}  // namespace os2::desktop::wayland
