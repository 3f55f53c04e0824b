// Which windows moved when a window system restacked them, to report as
// StackChanged (the X11 and KDE window lists).
#pragma once

#include <vector>

#include "desktop/desktop.h"

namespace os2::desktop {

// The windows whose place in the stack moved: those outside the longest
// run that kept its order, plus every newcomer. Raising one window reports
// that window alone. Both lists bottom to top.
std::vector<WindowId> moved_windows(const std::vector<WindowId>& before, const std::vector<WindowId>& after);

}  // namespace os2::desktop
