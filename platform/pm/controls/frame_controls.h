// The frame controls of a standard window: the title bar (FID_TITLEBAR),
// the system-menu button (FID_SYSMENU) and the minimize button
// (FID_MINMAX), made with the frame for its FCF_* flags and kept along its
// top edge, inside the border.
#pragma once

#include "os2/win.h"

namespace os2::pm::controls {

void create_frame_controls(HWND frame, ULONG frame_flags);
// Places the frame controls for the frame's size; the caller redraws.
void layout_frame_controls(HWND frame, ULONG frame_flags, LONG cx, LONG cy);
// The title bar shows the frame's activation.
void frame_activation_changed(HWND frame);

void register_title_bar_class();
void register_frame_button_classes();

}  // namespace os2::pm::controls
