// The client window of a folder's contents view: one line per object, its
// icon and then its title. Button 1 selects the object under the pointer,
// a double click opens it, Enter opens the selected one and the arrow keys
// move the selection. Opening goes through the object's wpViewObject: a
// data file starts in the desktop's default application, a folder opens
// its own view, a shadow opens what it shadows.
//
// Everything runs on the view's thread (the host's PM thread).
#pragma once

#include "os2/win.h"
#include "wps/object_node.h"

namespace os2::wps {

inline constexpr LONG kLineHeight = 18;  // pixels per object
inline constexpr int kIconSize = 16;     // the icons' square, in pixels

// The object on the line at `at` (client coordinates); null where no
// object is shown.
ObjectNode* object_at(HWND client, POINTL at);

void paint_contents(HWND client);

// The mouse and keyboard messages of the view; false for a message it
// leaves to the default window procedure.
bool contents_input(HWND client, ULONG msg, MPARAM mp1, MPARAM mp2);

// The view's client goes: its selection with it.
void forget_contents(HWND client);

}  // namespace os2::wps
