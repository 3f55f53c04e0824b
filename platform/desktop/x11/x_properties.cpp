// See x_properties.h.
#include "desktop/x11/x_properties.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>

namespace os2::desktop::x11 {

namespace {

// Copies X window properties into C++ values, giving an empty optional when a property is missing
// or has the wrong type or format. The value readers go through read_property(), which makes one
// request and leaves Xlib's buffer in a PropertyData; its destructor frees the buffer on every
// return path, so the readers copy what they need before returning. read_title() adds the fallback
// to WM_NAME, and add_event_mask() widens an event selection by reading the current one first.
struct PropertyData {
  Atom type = None;
  int format = 0;
  unsigned long count = 0;
  unsigned char* data = nullptr;
  ~PropertyData() {
    if (data) XFree(data);
  }
};

// Reads at most `max_longs` 32-bit units of the property in one request;
// *cut says whether more was left.
bool read_property(Display* display, Window window, Atom property, Atom type, long max_longs, PropertyData& out,
                   bool* cut) {
  unsigned long after = 0;
  int status = XGetWindowProperty(display, window, property, 0, max_longs, False, type, &out.type, &out.format,
                                  &out.count, &after, &out.data);
  if (status != Success || out.type == None || !out.data) return false;
  if (cut) *cut = after > 0;
  // Xlib also reports success when the property has another type than the one asked for, and names
  // the actual type, so the two are compared here.
  return type == AnyPropertyType || out.type == type;
}

// Requests count in 4-byte units: 16 MB makes 4194304 of them.
constexpr long kLimitLongs = static_cast<long>(kPropertyLimit / 4);

}  // namespace

std::optional<std::vector<unsigned long>> read_cardinals(Display* display, Window window, Atom property, Atom type,
                                                         long limit, bool* cut) {
  PropertyData p;
  if (!read_property(display, window, property, type, limit, p, cut) || p.format != 32) return std::nullopt;
  // Xlib stores each format-32 item in a long, which takes 8 bytes on 64-bit Linux, so the buffer
  // must not be walked as 32-bit integers.
  const long* values = reinterpret_cast<const long*>(p.data);
  std::vector<unsigned long> out(p.count);
  for (unsigned long i = 0; i < p.count; ++i) out[i] = static_cast<unsigned long>(values[i]);
  return out;
}

std::optional<std::vector<unsigned long>> read_cardinals(Display* display, Window window, Atom property, Atom type) {
  bool cut = false;
  auto values = read_cardinals(display, window, property, type, kLimitLongs, &cut);
  if (cut) return std::nullopt;
  return values;
}

std::optional<unsigned long> read_cardinal(Display* display, Window window, Atom property, Atom type) {
  auto values = read_cardinals(display, window, property, type);
  if (!values || values->empty()) return std::nullopt;
  return values->front();
}

std::optional<std::string> read_bytes(Display* display, Window window, Atom property, Atom type, size_t limit,
                                      bool* too_big) {
  PropertyData p;
  bool cut = false;
  // A limit of 8 asks for 3 units, 12 bytes: a 9-byte value arrives whole and fails the count
  // check, a 13-byte one sets cut.
  long longs = static_cast<long>(limit / 4 + 1);  // one unit past the limit tells a longer value
  if (!read_property(display, window, property, type, longs, p, &cut) || p.format != 8) return std::nullopt;
  bool over = cut || p.count > limit;
  if (too_big) *too_big = over;
  if (over) return std::nullopt;
  return std::string(reinterpret_cast<const char*>(p.data), p.count);
}

std::string latin1_to_utf8(const std::string& bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (unsigned char c : bytes) {
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else {
      // The top two bits go into the lead byte and the low six into the second: 0xe9 becomes 0xc3
      // 0xa9.
      out += static_cast<char>(0xc0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3f));
    }
  }
  return out;
}

std::string read_title(Display* display, Window window, Atom net_wm_name, Atom utf8_string) {
  if (auto name = read_bytes(display, window, net_wm_name, utf8_string); name && !name->empty()) return *name;
  XTextProperty text{};
  if (!XGetWMName(display, window, &text) || !text.value) return {};
  std::string title;
  char** list = nullptr;
  int count = 0;
  // A positive result counts characters that could not be converted and still comes with a list;
  // errors are negative.
  if (Xutf8TextPropertyToTextList(display, &text, &list, &count) >= Success && list) {
    for (int i = 0; i < count; ++i) title += list[i];
    XFreeStringList(list);
  } else if (text.encoding == XA_STRING) {
    // Without a locale Xlib may not convert; STRING is Latin-1 by definition.
    title = latin1_to_utf8(std::string(reinterpret_cast<const char*>(text.value), text.nitems));
  }
  XFree(text.value);
  return title;
}

bool add_event_mask(Display* display, Window window, long mask) {
  XWindowAttributes attributes{};
  if (!XGetWindowAttributes(display, window, &attributes)) return false;
  // your_event_mask is this connection's own selection, not that of other clients. No request goes
  // out when the bits are already set.
  if ((attributes.your_event_mask & mask) != mask) XSelectInput(display, window, attributes.your_event_mask | mask);
  return true;
}

}  // namespace os2::desktop::x11
