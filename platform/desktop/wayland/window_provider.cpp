// See window_provider.h. Each provider's own file says what it needs of
// the compositor; this one only picks.
#include "desktop/wayland/window_provider.h"

#include <algorithm>

#include "desktop/wayland/gnome_windows.h"

namespace os2::desktop::wayland {

std::vector<WindowId> WindowProvider::stacking(const std::vector<WindowId>& ours) const {
  std::vector<WindowId> out;
  for (const ForeignProgram& p : programs()) out.push_back(p.id);
  out.insert(out.end(), ours.begin(), ours.end());
  return out;
}

std::unique_ptr<WindowProvider> make_window_provider(WaylandDesktop& desktop) {
  // GNOME Shell offers no protocol for it: our extension on the session bus.
  if (auto gnome = GnomeWindows::open(desktop)) return gnome;
  return nullptr;
}

}  // namespace os2::desktop::wayland
