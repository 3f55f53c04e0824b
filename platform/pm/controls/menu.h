// The menu's private state and layout, shared by the WC_MENU window
// procedure and WinLoadMenu (menu.cpp), WinPopupMenu and the pop-up
// window that shows a menu on the screen (menu_popup.cpp), and painting
// (menu_paint.cpp). Nothing outside these files uses it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "pm/controls/control_support.h"

namespace os2::pm::controls::menu {

struct Item {
  USHORT id = 0;
  USHORT style = MIS_TEXT;  // MIS_* bits
  USHORT attribute = 0;     // MIA_* bits
  std::string text;         // "~Name    Key": the mnemonic, then the key name after blanks
  HWND submenu = 0;         // a WC_MENU window of its own (MIS_SUBMENU)
  ULONG handle = 0;         // MM_SETITEMHANDLE's value
};

struct MenuState {
  std::vector<Item> items;
  int highlight = -1;   // the highlighted item, -1 none
  HWND popup = 0;       // the window showing this menu on the screen, made at the first pop-up
  ULONG popup_flags = 0;  // WinPopupMenu's PU_* flags while it is up
  HWND owner = 0;       // who hears the choice while it is up
};

StateTable<MenuState>& states();

bool is_separator(const Item& item);
bool can_choose(const Item& item);
// "~Add...    Ins" -> "~Add..." and "Ins": the key name follows a tab or a run of two or more blanks.
std::pair<std::string_view, std::string_view> split_key_name(std::string_view text);

// Layout, in the coordinates of the menu (the pop-up has the same size).
constexpr int kFrame = 2;
struct Layout {
  int width = 0, height = 0;
  std::vector<gpi::Rect> rows;  // one per item
};
Layout layout_of(HWND menu, const MenuState& s);
int item_at(const Layout& l, gpi::Point p);

// Paints `menu` into `window` (the pop-up).
void paint(HWND window, HWND menu);

// Menu mode (menu_popup.cpp).
bool popup_is_up(HWND menu);
// WinPopupMenu's work, its arguments checked: `at` is in the parent's
// coordinates. A double click on `anchor` (the button that opened the
// menu) ends menu mode and goes on to the button.
bool start_menu_mode(HWND parent, HWND owner, HWND menu, MenuState& s, POINTL at, LONG item, ULONG flags,
                     HWND anchor = 0);
// Highlights the first item that may be chosen, as the keyboard starts.
void highlight_first(HWND menu);
// Leaves menu mode at once, telling no one: the menu is being destroyed.
void forget_menu(HWND menu);
// Ends menu mode: hides the pop-up and tells the owner WM_MENUEND; with a
// chosen item, then posts its command.
void end_menu_mode(HWND menu, int chosen, bool by_pointer);

}  // namespace os2::pm::controls::menu
