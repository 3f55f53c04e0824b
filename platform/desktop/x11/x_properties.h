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

// The most a reader takes of one property unless told otherwise.
constexpr size_t kPropertyLimit = 16 << 20;

// Format-32 values of a property (Xlib hands them over as longs) when its
// type is `type`, or AnyPropertyType for any. A property past the
// readers' limit (16 MB) gives nothing rather than a part.
std::optional<std::vector<unsigned long>> read_cardinals(Display* display, Window window, Atom property, Atom type);
// The first `limit` values at most; *cut says whether there were more.
// Only that much is read from the server, however long the property.
std::optional<std::vector<unsigned long>> read_cardinals(Display* display, Window window, Atom property, Atom type,
                                                         long limit, bool* cut);
// One window or cardinal value.
std::optional<unsigned long> read_cardinal(Display* display, Window window, Atom property, Atom type);
// The bytes of a format-8 property of type `type`; nothing when it holds
// more than `limit` bytes (*too_big then says so), never a part: a cut
// list would end in a wrong name. Reads at most `limit` + 4 bytes.
std::optional<std::string> read_bytes(Display* display, Window window, Atom property, Atom type,
                                      size_t limit = kPropertyLimit, bool* too_big = nullptr);

// A window's title in UTF-8: _NET_WM_NAME when set, else WM_NAME
// converted from Latin-1 STRING or COMPOUND_TEXT.
std::string read_title(Display* display, Window window, Atom net_wm_name, Atom utf8_string);

// Adds to the events this connection selects on `window`, keeping what
// others parts of the program selected there (XSelectInput replaces).
// False when no such window exists.
bool add_event_mask(Display* display, Window window, long mask);

// Latin-1 bytes as UTF-8.
std::string latin1_to_utf8(const std::string& bytes);

}  // namespace os2::desktop::x11
