// What a compiled resource holds, as the layer reads it back: the resource
// type numbers of the image directory and one plain record per kind. The
// resource compiler builds these records and the codecs turn them into the
// image's bytes and back, so both ends share one definition.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace os2::res {

// Limits of the image's layout, which the compiler enforces and the
// readers rely on: every list (items, entries, children, presentation
// parameters) keeps its length in 16 bits, and menus and dialogs nest no
// deeper than the readers follow (which bounds their recursion).
inline constexpr size_t max_list_length = 65535;
inline constexpr int max_menu_depth = 32;    // lists of items, the menu's own list the first
inline constexpr int max_dialog_depth = 32;  // window levels below the dialog frame

enum class ResourceType : uint32_t {
  Pointer = 1,  // ICON and POINTER statements: one kind, as on OS/2
  Menu = 3,
  Dialog = 5,
  AccelTable = 8,
  HelpTable = 18,
  HelpSubtable = 19,
};

// A presentation parameter: its PP_* id and the bytes WinSetPresParam
// takes (a string with its terminating zero, or 32-bit values).
struct PresParam {
  uint32_t id = 0;
  std::vector<uint8_t> value;

  bool operator==(const PresParam&) const = default;
};

// One window of a dialog template: the dialog frame itself at the root, its
// controls as children (in dialog order), and further nesting where a
// control statement opened its own BEGIN ... END.
struct DialogItem {
  uint32_t class_atom = 0;  // a predefined class (WC_* value), or 0 ...
  std::string class_name;   // ... for a class registered by name
  std::string text;
  uint16_t id = 0;
  int16_t x = 0, y = 0, cx = 0, cy = 0;  // dialog units, origin bottom left
  uint32_t style = 0;
  uint32_t frame_flags = 0;  // FCF_* of a dialog frame; 0 for controls
  std::vector<PresParam> pres_params;
  std::vector<DialogItem> children;

  bool operator==(const DialogItem&) const = default;
};

struct DialogTemplate {
  DialogItem root;

  bool operator==(const DialogTemplate&) const = default;
};

enum class MenuItemKind : uint8_t { Text = 0, Separator = 1, Submenu = 2 };

struct MenuItem {
  MenuItemKind kind = MenuItemKind::Text;
  uint16_t id = 0;
  uint32_t style = 0;      // MIS_* bits
  uint32_t attribute = 0;  // MIA_* bits
  std::string text;
  std::vector<MenuItem> items;  // a submenu's items

  bool operator==(const MenuItem&) const = default;
};

struct MenuTemplate {
  std::vector<MenuItem> items;

  bool operator==(const MenuTemplate&) const = default;
};

// Accelerator option bits as the image stores them.
namespace accel_flag {
constexpr uint16_t character = 0x0001;
constexpr uint16_t virtual_key = 0x0002;
constexpr uint16_t scan_code = 0x0004;
constexpr uint16_t shift = 0x0008;
constexpr uint16_t control = 0x0010;
constexpr uint16_t alt = 0x0020;
constexpr uint16_t lone_key = 0x0040;
constexpr uint16_t syscommand = 0x0100;
constexpr uint16_t help = 0x0200;
}  // namespace accel_flag

struct AccelEntry {
  uint16_t flags = 0;  // accel_flag bits
  uint16_t key = 0;    // a character code, a VK_* value or a scan code
  uint16_t command = 0;

  bool operator==(const AccelEntry&) const = default;
};

struct AccelTable {
  std::vector<AccelEntry> entries;

  bool operator==(const AccelTable&) const = default;
};

// A help table item: the application window it serves, the help subtable
// for the window's controls, and the panel shown for extended help.
struct HelpTableItem {
  uint16_t window_id = 0;
  uint16_t subtable_id = 0;
  uint16_t extended_panel = 0;

  bool operator==(const HelpTableItem&) const = default;
};

struct HelpTable {
  std::vector<HelpTableItem> items;

  bool operator==(const HelpTable&) const = default;
};

// A help subtable item: a control id and its panel, then whatever further
// words the subtable's item size adds.
struct HelpSubItem {
  uint16_t control_id = 0;
  uint16_t panel = 0;
  std::vector<uint16_t> extra;

  bool operator==(const HelpSubItem&) const = default;
};

struct HelpSubtable {
  uint16_t words_per_item = 2;
  std::vector<HelpSubItem> items;

  bool operator==(const HelpSubtable&) const = default;
};

// An icon or pointer, decoded: pixels as 0xAARRGGBB, rows from the top.
struct PointerImage {
  uint16_t width = 0;
  uint16_t height = 0;
  int16_t hotspot_x = 0;  // from the left
  int16_t hotspot_y = 0;  // from the bottom, as PM counts
  std::vector<uint32_t> pixels;

  uint32_t pixel(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
  bool operator==(const PointerImage&) const = default;
};

}  // namespace os2::res
