// os2_query_monitors and os2_query_fullscreen_area: the Desktop's monitor
// ports (desktop.h) in PM's rectangles, for programs of the layer.
#include "desktop/desktop.h"
#include "pm/messages.h"

namespace {

// Position plus size becomes edges: {100, 50, 800, 600} gives {100, 50, 900, 650}.
RECTL to_rectl(const os2::desktop::Rect& r) { return RECTL{r.x, r.y, r.x + r.cx, r.y + r.cy}; }

}  // namespace

extern "C" ULONG APIENTRY os2_query_monitors(HWND, PRECTL arcl, ULONG cMax) {
  std::vector<os2::desktop::Rect> monitors = os2::desktop::desktop().monitors();
  // An empty list falls back to one rectangle covering the screen, so the count returned is at
  // least 1.
  if (monitors.empty()) {
    os2::desktop::Size s = os2::desktop::desktop().screen_size();
    monitors.push_back({0, 0, s.cx, s.cy});
  }
  // Copying stops at cMax, but the full count is returned: a null arcl just asks for the size
  // needed.
  for (ULONG i = 0; arcl != NULL && i < cMax && i < monitors.size(); i++) arcl[i] = to_rectl(monitors[i]);
  return static_cast<ULONG>(monitors.size());
}

extern "C" BOOL APIENTRY os2_query_fullscreen_area(HWND, PRECTL prcl) {
  std::optional<os2::desktop::Rect> area = os2::desktop::desktop().active_fullscreen_area();
  // On FALSE *prcl stays untouched.
  if (!area) return FALSE;
  if (prcl != NULL) *prcl = to_rectl(*area);
  return TRUE;
}
