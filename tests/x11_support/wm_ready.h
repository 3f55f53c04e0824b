// Waits until the window manager manages new windows. Openbox announces
// itself (_NET_SUPPORTING_WM_CHECK) before its start is over and drops a
// map request that comes in meanwhile, so the first window of a test may
// never appear. A probe window is mapped (again, while it stays
// unmanaged) until the window manager puts it into a frame.
#pragma once

typedef struct _XDisplay Display;

namespace x11_test {

// False when no window manager managed the probe within the time.
bool wait_for_window_manager(Display* display);
// Maps a top-level window and waits until the window manager has framed
// and shown it, mapping it again while it stays unmanaged.
bool map_managed(Display* display, unsigned long window);
// The same, once per display name (a test suite's server).
bool window_manager_ready(Display* display);

}  // namespace x11_test
