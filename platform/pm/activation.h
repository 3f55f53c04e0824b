// Activation and focus, process-wide. One top-level frame is active (ours,
// or another program's through the Desktop); the focus window is inside
// our active frame or nowhere.
#pragma once

#include "desktop/desktop.h"
#include "os2/win.h"

namespace os2::pm {

// Activates the top-level window that holds hwnd: raises it, sends
// WM_ACTIVATE to the frames that lose and gain, and gives the focus back
// to where it last was in the new frame (else its client, else itself).
bool set_active_window(HWND hwnd);
void deactivate_window(HWND frame);
bool set_focus(HWND hwnd);

// The Desktop says another window became active (the user clicked it).
void desktop_activation_changed(desktop::WindowId id);

// Destruction: hide without messages, and drop focus and activation that
// pointed at a window about to go.
void hide_for_destruction(HWND hwnd);
void forget_focus_and_activation(HWND hwnd);

}  // namespace os2::pm
