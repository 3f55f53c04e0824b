// Small readers of X window properties and event masks, shared by the
// parts of the X11 backend that watch other programs' windows. Every
// reader treats a missing property, a wrong type and a vanished window
// alike: it gives nothing (the connection's error handler records the
// BadWindow and the program goes on).
#pragma once

#include <X11/Xlib.h>

#include <optional>
#include <string>
#include <vector>

namespace os2::desktop::x11 {

// Format-32 values of a property (Xlib hands them over as longs) when its
// type is `type`, or AnyPropertyType for any.
std::optional<std::vector<unsigned long>> read_cardinals(Display* display, Window window, Atom property, Atom type);
// One window or cardinal value.
std::optional<unsigned long> read_cardinal(Display* display, Window window, Atom property, Atom type);
// The bytes of a format-8 property of type `type`.
std::optional<std::string> read_bytes(Display* display, Window window, Atom property, Atom type);

// A window's title in UTF-8: _NET_WM_NAME when set, else WM_NAME
// converted from Latin-1 STRING or COMPOUND_TEXT.
std::string read_title(Display* display, Window window, Atom net_wm_name, Atom utf8_string);

// Adds to the events this connection selects on `window`, keeping what
// others parts of the program selected there (XSelectInput replaces).
void add_event_mask(Display* display, Window window, long mask);

// Latin-1 bytes as UTF-8.
std::string latin1_to_utf8(const std::string& bytes);

}  // namespace os2::desktop::x11
