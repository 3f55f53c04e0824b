// The help manager inside the layer: what PM's default processing and the
// tests reach besides the public calls of os2/help.h. help_instance.h
// holds the instances, help_window.h the window that shows a panel.
#pragma once

#include <optional>
#include <string>

#include "os2/help.h"

namespace os2::help {

struct ShownPanel {
  ULONG id;
  std::string name;
  std::string title;
};

// What the instance's help window shows now; nullopt when it is not open.
std::optional<ShownPanel> shown_panel(HWND help_instance);

// WM_HELP that reached WinDefWindowProc: help from the help table of the
// frame whose instance serves hwnd, for the focus window. False when no
// instance serves hwnd.
bool default_help(HWND hwnd);

// F1 that reached WinDefWindowProc (a WM_CHAR's mp1 and mp2): WM_HELP to
// the application window of the frame whose instance serves hwnd. False
// for any other key, or when no instance serves hwnd.
bool help_key(HWND hwnd, MPARAM mp1, MPARAM mp2);

}  // namespace os2::help
