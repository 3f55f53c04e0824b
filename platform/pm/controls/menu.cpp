// WC_MENU: a menu's items (text, separators, submenus) with their ids,
// styles and attributes, answering the MM_* messages, and WinLoadMenu,
// which builds one from a MENU resource. A menu window itself never shows:
// WinPopupMenu (menu_popup.cpp) puts a pop-up window on the screen that
// draws the menu's items and takes the pointer and keys while it is up.
#include <cstring>
#include <optional>

#include "pm/controls/frame_controls.h"
#include "pm/controls/menu.h"
#include "pm/messages.h"
#include "res/module_handles.h"
#include "res/module_resources.h"

namespace os2::pm::controls::menu {

// Keeps the items of each menu window in a table keyed by window handle, answers the MM_* messages
// from it, and builds whole menu trees from resources. menu_proc looks up the state and hands the
// message to menu_message, whose handlers mostly find their item by id, in this menu or also in
// its submenus. Changes that can alter the layout end in resize, which keeps the menu window and
// its pop-up the same size; changes of highlight or attribute just repaint the pop-up. The state
// exists from WM_CREATE to WM_DESTROY, and the loader fills menus through the same MM_INSERTITEM
// that programs send.
StateTable<MenuState>& states() {
  static auto* const table = new StateTable<MenuState>();
  return *table;
}

bool is_separator(const Item& item) { return item.style & (MIS_SEPARATOR | MIS_BREAKSEPARATOR); }
// A submenu item opens nothing here (no cascading menus yet), so it is
// not chosen either: it would post a command nobody handles.
bool can_choose(const Item& item) {
  return !is_separator(item) && !(item.attribute & MIA_DISABLED) && !(item.style & (MIS_STATIC | MIS_SUBMENU));
}

std::pair<std::string_view, std::string_view> split_key_name(std::string_view text) {
  size_t tab = text.find('\t');
  // A tab wins even when blanks come before it: "Cut  \tDel" splits at the tab into "Cut  " and
  // "Del". Both parts are views into the caller's text and must not outlive it.
  size_t gap = tab != std::string_view::npos ? tab : text.find("  ");
  if (gap == std::string_view::npos) return {text, {}};
  size_t key = text.find_first_not_of(" \t", gap);
  return {text.substr(0, gap), key == std::string_view::npos ? std::string_view{} : text.substr(key)};
}

namespace {

MRESULT mit(int code) { return MRFROMSHORT(static_cast<SHORT>(code)); }

// Where an item with the id is: the menu holding it and its position.
struct Found {
  // Shared ownership keeps the state alive while a handler works on it, even if the window is
  // destroyed meanwhile.
  std::shared_ptr<MenuState> menu;
  HWND hwnd = 0;
  int position = -1;
};

// Looks through a menu's own items before going down into its submenus, so with duplicate ids the
// item in the outer menu is found first, and within one menu the lowest position. The depth limit
// also ends the search if submenus refer back to each other.
std::optional<Found> find_item(HWND hwnd, USHORT id, bool in_submenus, int depth = 0) {
  auto s = states().find(hwnd);
  if (!s || depth > 8) return std::nullopt;
  for (size_t i = 0; i < s->items.size(); ++i)
    if (s->items[i].id == id) return Found{s, hwnd, static_cast<int>(i)};
  if (!in_submenus) return std::nullopt;
  for (const Item& item : s->items)
    if (item.submenu)
      if (auto found = find_item(item.submenu, id, true, depth + 1)) return found;
  return std::nullopt;
}

// Unpacks the common form of mp1: the item id in the low half, and in the high half whether to
// search submenus.
std::optional<Found> find_from(HWND hwnd, MPARAM mp1) {
  return find_item(hwnd, SHORT1FROMMP(mp1), SHORT2FROMMP(mp1) != 0);
}

void redraw(HWND menu) {
  auto s = states().find(menu);
  // Just the pop-up is repainted, since it is what shows the items; a menu that has not been
  // popped up yet has none.
  if (s && s->popup) WinInvalidateRect(s->popup, nullptr, FALSE);
}

// The menu window takes the size of its laid-out items, so MM_QUERYITEMRECT
// and the pop-up agree.
void resize(HWND menu) {
  auto s = states().find(menu);
  // A title button keeps the size its frame gives it.
  if (!s || (WinQueryWindowULong(menu, QWL_STYLE) & MS_TITLEBUTTON)) return;
  Layout l = layout_of(menu, *s);
  WinSetWindowPos(menu, 0, 0, 0, l.width, l.height, SWP_SIZE | SWP_NOREDRAW);
  if (s->popup) WinSetWindowPos(s->popup, 0, 0, 0, l.width, l.height, SWP_SIZE);
  redraw(menu);
}

MRESULT insert_item(HWND hwnd, MenuState& s, const MENUITEM* mi, const char* text) {
  if (!mi) return mit(MIT_ERROR);
  int position = mi->iPosition;
  int n = static_cast<int>(s.items.size());
  // MIT_END is itself negative, so it has to become the item count before the check for negative
  // positions. A position past the end also appends.
  if (position == MIT_END || position > n) position = n;
  if (position < 0) return mit(MIT_ERROR);
  // The text is copied, so the caller's buffer need not last. Null text and the text of a
  // separator are stored as empty.
  Item item{mi->id, mi->afStyle, mi->afAttribute, text && !(mi->afStyle & MIS_SEPARATOR) ? text : "",
            mi->hwndSubMenu, mi->hItem};
  s.items.insert(s.items.begin() + position, std::move(item));
  // The highlight is a position, so it moves with its item: with item 2 highlighted, an insertion
  // at 1 makes it 3.
  if (s.highlight >= position) ++s.highlight;
  resize(hwnd);
  return MRFROMSHORT(static_cast<USHORT>(position));
}

MRESULT delete_item(MPARAM mp1, HWND hwnd, bool destroy_submenu) {
  auto found = find_from(hwnd, mp1);
  // An unknown id returns the unchanged item count of the menu that was asked. After a deletion
  // the count is that of the menu that held the item, which may be a submenu.
  if (!found) return MRFROMSHORT(static_cast<USHORT>(states().find(hwnd) ? states().find(hwnd)->items.size() : 0));
  MenuState& s = *found->menu;
  // Taken before the erase, which destroys the item holding it.
  HWND submenu = s.items[found->position].submenu;
  s.items.erase(s.items.begin() + found->position);
  if (s.highlight == found->position) s.highlight = -1;
  else if (s.highlight > found->position) --s.highlight;
  // MM_DELETEITEM destroys the submenu window as well; MM_REMOVEITEM leaves it alive for further
  // use.
  if (destroy_submenu && submenu) WinDestroyWindow(submenu);
  resize(found->hwnd);
  return MRFROMSHORT(static_cast<USHORT>(s.items.size()));
}

MRESULT query_item(HWND hwnd, MPARAM mp1, MENUITEM* out) {
  auto found = find_from(hwnd, mp1);
  if (!found || !out) return MRFROMLONG(FALSE);
  const Item& item = found->menu->items[found->position];
  *out = MENUITEM{static_cast<SHORT>(found->position), item.style, item.attribute, item.id, item.submenu,
                  item.handle};
  return MRFROMLONG(TRUE);
}

MRESULT set_item(HWND hwnd, MPARAM mp1, const MENUITEM* in) {
  // The id comes from the MENUITEM; mp1 supplies just the submenu flag in its high half. The
  // item's text and position stay as they are, whatever iPosition says.
  auto found = find_from(hwnd, MPFROM2SHORT(in ? in->id : 0, SHORT2FROMMP(mp1)));
  if (!found || !in) return MRFROMLONG(FALSE);
  Item& item = found->menu->items[found->position];
  item.style = in->afStyle;
  item.attribute = in->afAttribute;
  item.submenu = in->hwndSubMenu;
  item.handle = in->hItem;
  resize(found->hwnd);
  return MRFROMLONG(TRUE);
}

MRESULT query_text(HWND hwnd, MPARAM mp1, char* buffer) {
  // The high half of mp1 is the buffer size here, which leaves no room for a submenu flag, so
  // submenus are always searched.
  auto found = find_item(hwnd, SHORT1FROMMP(mp1), true);
  USHORT size = SHORT2FROMMP(mp1);
  if (!buffer || size == 0) return MRFROMSHORT(0);
  // Emptied before the lookup result is tested, so an unknown id still leaves a terminated string.
  buffer[0] = '\0';
  if (!found) return MRFROMSHORT(0);
  const std::string& text = found->menu->items[found->position].text;
  // One byte is kept for the terminating null: a text of 10 with size 5 copies 4. Size 0 has
  // already returned, so the subtraction cannot wrap.
  size_t n = std::min<size_t>(text.size(), size - 1u);
  std::memcpy(buffer, text.data(), n);
  buffer[n] = '\0';
  return MRFROMSHORT(static_cast<USHORT>(n));
}

MRESULT query_text_length(HWND hwnd, MPARAM mp1) {
  auto found = find_item(hwnd, SHORT1FROMMP(mp1), true);
  // The length leaves out the terminating null, so a buffer for the whole text needs one byte
  // more. An unknown id gives 0, as an empty text does.
  return MRFROMSHORT(found ? static_cast<USHORT>(found->menu->items[found->position].text.size()) : 0);
}

MRESULT set_text(HWND hwnd, MPARAM mp1, const char* text) {
  auto found = find_item(hwnd, SHORT1FROMMP(mp1), true);
  if (!found) return MRFROMLONG(FALSE);
  found->menu->items[found->position].text = text ? text : "";
  resize(found->hwnd);
  return MRFROMLONG(TRUE);
}

MRESULT set_attribute(HWND hwnd, MPARAM mp1, MPARAM mp2) {
  auto found = find_from(hwnd, mp1);
  if (!found) return MRFROMLONG(FALSE);
  USHORT mask = SHORT1FROMMP(mp2), data = SHORT2FROMMP(mp2);
  USHORT& attribute = found->menu->items[found->position].attribute;
  // Bits outside the mask keep their value, and data bits outside it are ignored: attribute 6 with
  // mask 4 and data 0 becomes 2.
  attribute = static_cast<USHORT>((attribute & ~mask) | (data & mask));
  redraw(found->hwnd);
  return MRFROMLONG(TRUE);
}

MRESULT query_attribute(HWND hwnd, MPARAM mp1, MPARAM mp2) {
  auto found = find_from(hwnd, mp1);
  if (!found) return MRFROMSHORT(0);
  return MRFROMSHORT(found->menu->items[found->position].attribute & SHORT1FROMMP(mp2));
}

MRESULT item_rect(HWND hwnd, MPARAM mp1, RECTL* out) {
  auto found = find_from(hwnd, mp1);
  if (!found || !out) return MRFROMLONG(FALSE);
  // The layout is that of the menu holding the item, so for an item found in a submenu the
  // rectangle is in the submenu's coordinates.
  Layout l = layout_of(found->hwnd, *found->menu);
  *out = gpi::to_rectl(l.rows[found->position]);
  return MRFROMLONG(TRUE);
}

MRESULT select_item(HWND hwnd, MenuState& s, MPARAM mp1) {
  // The id is made signed so that it can equal the negative MIT_NONE, which clears the highlight.
  SHORT id = static_cast<SHORT>(SHORT1FROMMP(mp1));
  if (id == MIT_NONE) {
    s.highlight = -1;
    redraw(hwnd);
    return MRFROMLONG(TRUE);
  }
  // Submenus are left out because the highlight is a position in this menu's own items. Whether
  // the item can be chosen is not checked, so a disabled one can be highlighted this way.
  auto found = find_item(hwnd, static_cast<USHORT>(id), false);
  if (!found) return MRFROMLONG(FALSE);
  s.highlight = found->position;
  redraw(hwnd);
  return MRFROMLONG(TRUE);
}

MRESULT id_from_position(const MenuState& s, SHORT position) {
  if (position < 0 || position >= static_cast<int>(s.items.size())) return mit(MIT_ERROR);
  return MRFROMSHORT(s.items[position].id);
}

MRESULT position_from_id(HWND hwnd, MPARAM mp1) {
  auto found = find_from(hwnd, mp1);
  // When the item is in a submenu, this is its position there; the answer does not tell which menu
  // that is.
  return found ? MRFROMSHORT(static_cast<USHORT>(found->position)) : mit(MIT_NONE);
}

MRESULT is_item_valid(HWND hwnd, MPARAM mp1) {
  auto found = find_from(hwnd, mp1);
  return MRFROMLONG(found && can_choose(found->menu->items[found->position]));
}

MRESULT query_selected_id(const MenuState& s) {
  if (s.highlight < 0 || s.highlight >= static_cast<int>(s.items.size())) return mit(MIT_NONE);
  return MRFROMSHORT(s.items[s.highlight].id);
}

void destroy(HWND hwnd) {
  // Comes first so that menu mode no longer refers to this menu while its windows are taken down.
  forget_menu(hwnd);
  // This reference keeps the items readable after the table entry is erased, for the clean-up
  // below.
  auto s = states().find(hwnd);
  states().erase(hwnd);
  if (!s) return;
  // The pop-up is a child of the desktop, not of the menu, so it is destroyed explicitly.
  if (s->popup) WinDestroyWindow(s->popup);
  // Submenus that are children of this menu go with it as its child windows. Those with another
  // parent, such as ones a program made and attached, are destroyed here.
  for (const Item& item : s->items)
    if (item.submenu && WinQueryWindow(item.submenu, QW_PARENT) != hwnd) WinDestroyWindow(item.submenu);
}

MRESULT menu_message(HWND hwnd, MenuState& s, ULONG msg, MPARAM mp1, MPARAM mp2) {
  switch (msg) {
    case MM_INSERTITEM:
      return insert_item(hwnd, s, static_cast<const MENUITEM*>(PVOIDFROMMP(mp1)), static_cast<const char*>(mp2));
    case MM_DELETEITEM: return delete_item(mp1, hwnd, true);
    case MM_REMOVEITEM: return delete_item(mp1, hwnd, false);
    case MM_QUERYITEM: return query_item(hwnd, mp1, static_cast<MENUITEM*>(PVOIDFROMMP(mp2)));
    case MM_SETITEM: return set_item(hwnd, mp1, static_cast<const MENUITEM*>(PVOIDFROMMP(mp2)));
    case MM_QUERYITEMCOUNT: return MRFROMSHORT(static_cast<USHORT>(s.items.size()));
    case MM_QUERYITEMTEXT: return query_text(hwnd, mp1, static_cast<char*>(PVOIDFROMMP(mp2)));
    case MM_QUERYITEMTEXTLENGTH: return query_text_length(hwnd, mp1);
    case MM_SETITEMTEXT: return set_text(hwnd, mp1, static_cast<const char*>(PVOIDFROMMP(mp2)));
    case MM_SETITEMATTR: return set_attribute(hwnd, mp1, mp2);
    case MM_QUERYITEMATTR: return query_attribute(hwnd, mp1, mp2);
    case MM_QUERYITEMRECT: return item_rect(hwnd, mp1, static_cast<RECTL*>(PVOIDFROMMP(mp2)));
    case MM_SELECTITEM: return select_item(hwnd, s, mp1);
    case MM_QUERYSELITEMID: return query_selected_id(s);
    case MM_ITEMIDFROMPOSITION: return id_from_position(s, static_cast<SHORT>(SHORT1FROMMP(mp1)));
    case MM_ITEMPOSITIONFROMID: return position_from_id(hwnd, mp1);
    case MM_ISITEMVALID: return is_item_valid(hwnd, mp1);
    case MM_SETITEMHANDLE: {
      auto found = find_item(hwnd, SHORT1FROMMP(mp1), false);
      if (found) found->menu->items[found->position].handle = LONGFROMMP(mp2);
      return MRFROMLONG(found.has_value());
    }
    case MM_ENDMENUMODE: end_menu_mode(hwnd, -1, false); return nullptr;
    default: return nullptr;
  }
}

MRESULT EXPENTRY menu_proc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  // Messages in this range are answered here and do not reach WinDefWindowProc; without state,
  // before WM_CREATE or after WM_DESTROY, the answer is null.
  if (msg >= MM_INSERTITEM && msg <= MM_QUERYITEMRECT) {
    auto s = states().find(hwnd);
    return s ? menu_message(hwnd, *s, msg, mp1, mp2) : nullptr;
  }
  switch (msg) {
    case WM_CREATE: states().create(hwnd); return MRFROMLONG(FALSE);
    case WM_DESTROY: destroy(hwnd); return nullptr;
    // A changed font can change the size of the items, so the layout is taken again.
    case WM_PRESPARAMCHANGED: resize(hwnd); return nullptr;
    case WM_QUERYDLGCODE: return MRFROMLONG(DLGC_MENU);
    case WM_PAINT:
    case WM_BUTTON1DOWN:
    case WM_BUTTON1DBLCLK:
      // A menu with MS_TITLEBUTTON is visible as a button in the title row and handles these
      // itself; other menus take the default.
      if (WinQueryWindowULong(hwnd, QWL_STYLE) & MS_TITLEBUTTON) return title_button_message(hwnd, msg, mp1, mp2);
      return WinDefWindowProc(hwnd, msg, mp1, mp2);
    default: return WinDefWindowProc(hwnd, msg, mp1, mp2);
  }
}

// ---- WinLoadMenu ------------------------------------------------------------------------

HWND build_menu(HWND parent, HWND owner, USHORT id, const std::vector<res::MenuItem>& items, int depth = 0) {
  HWND menu = WinCreateWindow(parent, WC_MENU, "", 0, 0, 0, 0, 0, owner, HWND_TOP, id, nullptr, nullptr);
  if (!menu) return 0;
  for (const res::MenuItem& r : items) {
    // MIT_END appends each item, which keeps the order of the resource.
    MENUITEM mi{MIT_END, static_cast<USHORT>(r.style), static_cast<USHORT>(r.attribute), r.id, 0, 0};
    if (r.kind == res::MenuItemKind::Separator) mi.afStyle |= MIS_SEPARATOR;
    // Submenus are built down to depth 8, the deepest level find_item searches. A submenu entry
    // below that is inserted without a submenu window.
    if (r.kind == res::MenuItemKind::Submenu && depth < 8) {
      mi.afStyle |= MIS_SUBMENU;
      // The submenu is made a child of the menu it opens from, so it is destroyed with that menu.
      mi.hwndSubMenu = build_menu(menu, menu, r.id, r.items, depth + 1);
    }
    // Sent, not posted: the item and its text are read before the call returns, so both may be
    // temporary.
    WinSendMsg(menu, MM_INSERTITEM, MPFROMP(&mi), MPFROMP(r.text.c_str()));
  }
  return menu;
}

}  // namespace

}  // namespace os2::pm::controls::menu

namespace os2::pm::controls {

void register_menu_class() { WinRegisterClass(0, WC_MENU, menu::menu_proc, 0, 8); }

}  // namespace os2::pm::controls

extern "C" {

// The menu is made invisible, with the frame as parent and owner, so it
// goes when the frame goes.
HWND APIENTRY WinLoadMenu(HWND hwndFrame, HMODULE hmod, ULONG idMenu) {
  using namespace os2;
  return pm::guarded(HWND{0}, [&]() -> HWND {
    if (!WinIsWindow(0, hwndFrame)) return pm::fail(PMERR_INVALID_HWND, HWND{0});
    auto dl = res::dl_handle_for_module(hmod);
    if (!dl) return pm::fail(PMERR_RESOURCE_NOT_FOUND, HWND{0});
    auto loaded = res::load_menu(*dl, static_cast<uint16_t>(idMenu));
    if (!loaded) return pm::fail(PMERR_RESOURCE_NOT_FOUND, HWND{0});
    // The loaded resource needs to last just for this call, since each menu keeps its own copy of
    // the texts.
    return pm::controls::menu::build_menu(hwndFrame, hwndFrame, static_cast<USHORT>(idMenu), loaded->items);
  });
}

}  // extern "C"
