// Window placement inside the layer: positions, sizes, show state, z-order
// and the frames' minimize/maximize/restore, for our windows and for other
// programs' frames (routed to the Desktop).
#pragma once

#include "os2/win.h"

namespace os2::pm {

bool set_window_pos(HWND hwnd, HWND insert_behind, LONG x, LONG y, LONG cx, LONG cy, ULONG fl);
bool query_window_pos(HWND hwnd, SWP& swp);

// Reports the restacking of a top-level window to the send-message hooks
// as WM_WINDOWPOSCHANGED (our own windows report it by the real message).
void report_foreign_restack(HWND hwnd);

}  // namespace os2::pm
