// Frame windows: the WC_FRAME class, its border and title-bar geometry,
// WinCreateStdWindow, and moving or sizing a frame from the keyboard. The
// frame controls (title bar, system menu, buttons) are in controls/, the
// icon and accelerator table in frame_resources.*.
#pragma once

#include "os2/win.h"
#include "pm/window.h"

namespace os2::pm {

// Frame window words past QWL_USER: the restore and icon positions that
// PM keeps as USHORTs at QWS_XRESTORE..QWS_YMINIMIZE.
constexpr ULONG kFrameWindowData = 24;

// Width and height of the frame's border for its creation flags.
struct FrameBorder {
  LONG cx = 0;
  LONG cy = 0;
};
FrameBorder frame_border(ULONG frame_flags);

// The client rectangle in frame coordinates.
RECTL frame_client_rect(const Window& frame);

// The frame's rectangle while maximized (its border just off screen).
RestoreRect maximized_rect(const Window& frame);

// Places the frame's client (FID_CLIENT) inside the border and title bar.
void layout_frame(HWND frame);

// Loads the frame's icon and accelerator table (FCF_ICON, FCF_ACCELTABLE)
// from the module's resources (frame_resources.cpp).
void load_frame_resources(HWND frame, HMODULE hmod, ULONG id);

MRESULT EXPENTRY frame_window_proc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);

// SC_MOVE and SC_SIZE (frame_tracking.cpp): until Enter or a click, the
// arrow keys (and the pointer) move the frame or its lower right corner;
// Esc puts it back where it was.
enum class FrameTrack { kMove, kSize };
bool track_frame(HWND frame, FrameTrack kind);

}  // namespace os2::pm
