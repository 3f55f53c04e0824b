// The list box's private state and layout, shared by its window procedure
// (list_box.cpp), its item operations (list_box_items.cpp) and its
// painting (list_box_paint.cpp). Nothing outside these files uses it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "pm/controls/control_support.h"

namespace os2::pm::controls::list_box {

constexpr int kMaxItems = 32767;  // indexes travel in signed 16 bits
constexpr int kScrollBarWidth = 14;
constexpr int kBorder = 2;

struct Item {
  std::string text;
  uintptr_t handle = 0;   // LM_SETITEMHANDLE's value, pointer-sized
  bool selected = false;
};

struct ListBoxState {
  std::vector<Item> items;
  int top = 0;              // first item shown
  int cursor = 0;           // the item the keyboard works on (focus mark)
  int item_height = 0;      // LM_SETITEMHEIGHT; 0 = from the font
  bool dragging_thumb = false;  // button 1 went down on the scroll-bar thumb
  int drag_offset = 0;      // pointer y minus thumb top at that moment
};

StateTable<ListBoxState>& states();

bool multiple(HWND hwnd);
int count(const ListBoxState& s);
bool valid(const ListBoxState& s, int index);

// Where things are, in window coordinates.
struct Layout {
  gpi::Rect list;   // the item rows
  int row_height = 1;
  int rows = 1;     // whole rows that fit
  bool has_bar = false;
  gpi::Rect bar, up, down, thumb;
};
Layout layout_of(HWND hwnd, const ListBoxState& s);
gpi::Rect row_rect(const Layout& l, const ListBoxState& s, int index);
// The item under a window point, or -1.
int item_at(const Layout& l, const ListBoxState& s, gpi::Point p);
int max_top(const Layout& l, const ListBoxState& s);

void redraw(HWND hwnd);
// Sets the first item shown (clamped); LN_SCROLL when it moved.
void set_top(HWND hwnd, ListBoxState& s, int top);
// Scrolls just enough to show the item.
void show_item(HWND hwnd, ListBoxState& s, int index);

// Selection. Each tells the owner LN_SELECT when the selection changed.
bool select_item(HWND hwnd, ListBoxState& s, int index, bool on);
void deselect_all(HWND hwnd, ListBoxState& s);
// The user's choice of an item: single selection selects it, multiple
// selection toggles it; the cursor goes there.
void choose(HWND hwnd, ListBoxState& s, int index);

// The LM_* messages on items; each answers as PM does.
MRESULT insert_item(HWND hwnd, ListBoxState& s, SHORT where, const char* text);
MRESULT delete_item(HWND hwnd, ListBoxState& s, SHORT index);
MRESULT delete_all(HWND hwnd, ListBoxState& s);
MRESULT set_item_text(HWND hwnd, ListBoxState& s, SHORT index, const char* text);
MRESULT query_text_length(const ListBoxState& s, SHORT index);
MRESULT query_text(const ListBoxState& s, SHORT index, USHORT size, char* buffer);
MRESULT query_selection(HWND hwnd, const ListBoxState& s, SHORT after);
MRESULT search_string(const ListBoxState& s, USHORT flags, SHORT start, const char* text);

void paint(HWND hwnd);

}  // namespace os2::pm::controls::list_box
