// See shell_position.h.
#include "pm/shell_position.h"

#include <algorithm>
#include <atomic>

namespace os2::pm {

namespace {

constexpr LONG kStep = 24;  // a title bar's height, so each title stays in view
std::atomic<ULONG> g_next_index{0};

}  // namespace

RECTL shell_position(LONG screen_cx, LONG screen_cy, ULONG index) {
  LONG cx = screen_cx * 3 / 5;
  LONG cy = screen_cy * 3 / 5;
  // The places that keep the frame off the right and bottom edges.
  auto places = static_cast<ULONG>(std::max<LONG>(0, std::min(screen_cx - cx, screen_cy - cy)) / kStep + 1);
  LONG step = kStep * static_cast<LONG>(index % places);
  LONG x = step;
  LONG top = screen_cy - step;
  return RECTL{x, top - cy, x + cx, top};
}

void place_at_shell_position(HWND frame) {
  RECTL place = shell_position(WinQuerySysValue(HWND_DESKTOP, SV_CXSCREEN),
                               WinQuerySysValue(HWND_DESKTOP, SV_CYSCREEN), g_next_index++);
  WinSetWindowPos(frame, NULLHANDLE, place.xLeft, place.yBottom, place.xRight - place.xLeft,
                  place.yTop - place.yBottom, SWP_MOVE | SWP_SIZE);
}

}  // namespace os2::pm
