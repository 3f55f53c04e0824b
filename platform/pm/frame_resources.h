// What a frame loads from its module's resources at creation: its
// accelerator table (FCF_ACCELTABLE) and its icon (FCF_ICON), and the
// translation of keys into commands through the table and the system's
// keys, as PM does between taking a message from the queue and handing it
// to the program.
#pragma once

#include "gpi/argb_image.h"
#include "os2/win.h"

namespace os2::pm {

// Turns a WM_CHAR whose key is in the accelerator table of the focus
// window's frame into that table's WM_COMMAND (WM_SYSCOMMAND, WM_HELP),
// addressed to the frame's client (the frame when it has none). True when
// the message was changed.
bool translate_accelerator(QMSG& qmsg);
// The system's keys (system_keys.cpp), which translate_accelerator tries
// after the frame's table: WM_SYSCOMMAND to the nearest frame with a
// system menu, for a command its menu offers now.
bool translate_system_key(QMSG& qmsg);

// The frame's icon, or an invalid image.
gpi::ArgbImage frame_icon(HWND frame);

}  // namespace os2::pm
