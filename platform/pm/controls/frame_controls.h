// The frame controls of a standard window: the title bar (FID_TITLEBAR),
// the system menu (FID_SYSMENU) and the minimize button (FID_MINMAX), made
// with the frame for its FCF_* flags and kept along its top edge, inside
// the border.
#pragma once

#include "gpi/canvas.h"
#include "os2/controls.h"

namespace os2::pm::controls {

void create_frame_controls(HWND frame, ULONG frame_flags);
// Places the frame controls for the frame's size; the caller redraws.
void layout_frame_controls(HWND frame, ULONG frame_flags, LONG cx, LONG cy);
// The title bar shows the frame's activation.
void frame_activation_changed(HWND frame);

void register_title_bar_class();
void register_frame_button_classes();

// The raised face of the frame's buttons.
void paint_button_face(gpi::Canvas& c, const gpi::Rect& box);

// The system menu (system_menu.cpp). update_system_menu enables the
// commands that follow the frame's state (Restore, Move, Size, Minimize,
// Maximize) as its style and state allow; Hide and Close keep what they
// were given at creation or by the program. show_system_menu opens the
// pull-down under the button (from the keyboard: on its first command).
void create_system_menu(HWND frame);
void update_system_menu(HWND frame);
bool show_system_menu(HWND frame, bool from_keyboard);
// What the FID_SYSMENU window does as a button: paint, press, double click.
MRESULT title_button_message(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);

}  // namespace os2::pm::controls
