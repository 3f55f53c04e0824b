// WC_NOTEBOOK: a book of pages with major tabs along the top. The owner
// inserts pages (BKM_INSERTPAGE), gives each a window (usually a dialog
// loaded when the page is first turned to) and hears, for every turn,
// BKN_PAGESELECTEDPENDING (sent before anything changes, so it may load
// the page or refuse the turn) and then BKN_PAGESELECTED. The top page's
// window is a child of the notebook, kept at the page area's size for
// BKA_AUTOPAGESIZE pages. The tabs take the focus: Left and Right, or
// Ctrl+PageUp and Ctrl+PageDown, turn to the previous or next major tab.
// Pages live in notebook_pages.cpp, geometry in notebook_layout.cpp and
// painting in notebook_paint.cpp.
#include <algorithm>
#include <cstring>

#include "pm/controls/notebook_state.h"
#include "pm/messages.h"

namespace os2::pm::controls {

StateTable<NotebookState>& notebook_states() {
  static auto* const table = new StateTable<NotebookState>();
  return *table;
}

std::vector<const NotebookPage*> major_pages(const NotebookState& s) {
  std::vector<const NotebookPage*> majors;
  for (const NotebookPage& p : s.pages.pages())
    if (p.is_major()) majors.push_back(&p);
  return majors;
}

std::optional<size_t> top_tab_index(const NotebookState& s) {
  ULONG owner = s.pages.tab_owner(s.top);
  auto majors = major_pages(s);
  for (size_t i = 0; i < majors.size(); ++i)
    if (majors[i]->id == owner) return i;
  return std::nullopt;
}

NotebookLayout layout_for(HWND hwnd, const NotebookState& s) {
  RECTL r{};
  WinQueryWindowRect(hwnd, &r);
  NotebookLayoutInput in;
  in.width = static_cast<int>(r.xRight - r.xLeft);
  in.height = static_cast<int>(r.yTop - r.yBottom);
  in.style = WinQueryWindowULong(hwnd, QWL_STYLE);
  in.major_tab_width = s.major_tab_width;
  in.major_tab_height = s.major_tab_height;
  in.line_height = control_line_height(hwnd);
  in.major_tabs = major_pages(s).size();
  return layout_notebook(in);
}

NotebookLayout notebook_layout_of(HWND notebook) {
  auto s = notebook_states().find(notebook);
  return s ? layout_for(notebook, *s) : NotebookLayout{};
}

namespace {

using StatePtr = std::shared_ptr<NotebookState>;

StatePtr state_of(HWND hwnd) { return notebook_states().find(hwnd); }

MRESULT notify(HWND hwnd, USHORT code, MPARAM mp2) {
  HWND owner = WinQueryWindow(hwnd, QW_OWNER);
  if (!owner) return nullptr;
  return send_message(owner, WM_CONTROL, MPFROM2SHORT(control_id(hwnd), code), mp2);
}

bool is_live(HWND window) { return window && WinIsWindow(0, window); }

// ---- The top page's window ---------------------------------------------------------

void fit_to_page_area(HWND hwnd, const NotebookState& s, const NotebookPage& page) {
  if (!is_live(page.window) || !(page.attributes & BKA_AUTOPAGESIZE)) return;
  gpi::Rect area = layout_for(hwnd, s).page_area;
  WinSetWindowPos(page.window, 0, area.left, area.bottom, std::max(0, area.width()), std::max(0, area.height()),
                  SWP_MOVE | SWP_SIZE);
}

// A window leaving the top hides; the focus inside it comes back to the tabs.
void hide_page_window(HWND hwnd, HWND window) {
  if (!is_live(window)) return;
  HWND focus = WinQueryFocus(HWND_DESKTOP);
  bool had_focus = focus && (focus == window || WinIsChild(focus, window));
  WinShowWindow(window, FALSE);
  if (had_focus) WinSetFocus(HWND_DESKTOP, hwnd);
}

void show_page_window(HWND hwnd, const NotebookState& s, const NotebookPage& page) {
  if (!is_live(page.window)) return;
  fit_to_page_area(hwnd, s, page);
  WinShowWindow(page.window, TRUE);
}

// Everything but the page area: the tabs and the status line change with the top page.
void invalidate_frame_parts(HWND hwnd, const NotebookState& s) {
  NotebookLayout l = layout_for(hwnd, s);
  RECTL tabs{0, l.page.top - 3, 0x7fff, 0x7fff};
  RECTL status = gpi::to_rectl(l.status);
  WinInvalidateRect(hwnd, &tabs, FALSE);
  WinInvalidateRect(hwnd, &status, FALSE);
}

// A copy of a page: the window calls below send messages, and what they
// cause may change the page list under a pointer into it.
std::optional<NotebookPage> copy_of(const NotebookState& s, ULONG id) {
  const NotebookPage* page = s.pages.find(id);
  return page ? std::optional<NotebookPage>(*page) : std::nullopt;
}

void make_top(HWND hwnd, NotebookState& s, ULONG id) {
  std::optional<NotebookPage> old_page = copy_of(s, s.top), new_page = copy_of(s, id);
  s.top = id;
  if (old_page && (!new_page || old_page->window != new_page->window)) hide_page_window(hwnd, old_page->window);
  if (new_page) show_page_window(hwnd, s, *new_page);
  invalidate_frame_parts(hwnd, s);
}

// ---- Turning pages -------------------------------------------------------------------

bool turn_to(HWND hwnd, ULONG id) {
  StatePtr s = state_of(hwnd);
  if (!s || !s->pages.find(id)) return false;
  PAGESELECTNOTIFY pending{hwnd, s->top, id};
  notify(hwnd, BKN_PAGESELECTEDPENDING, MPFROMP(&pending));
  // The owner refuses by clearing the new id; it may also have deleted the page meanwhile.
  if (pending.ulPageIdNew == 0 || !s->pages.find(id)) return false;
  ULONG old = s->top;
  make_top(hwnd, *s, id);
  PAGESELECTNOTIFY selected{hwnd, old, id};
  notify(hwnd, BKN_PAGESELECTED, MPFROMP(&selected));
  return true;
}

// The major tab before or after the top page's own.
ULONG neighbour_tab(const NotebookState& s, bool forward) {
  ULONG tab = s.pages.tab_owner(s.top);
  if (!tab) return forward ? s.pages.next(s.top, PageKind::kMajor) : 0;
  return forward ? s.pages.next(tab, PageKind::kMajor) : s.pages.previous(tab, PageKind::kMajor);
}

// ---- Pages -----------------------------------------------------------------------------

MRESULT insert_page(HWND hwnd, MPARAM mp1, MPARAM mp2) {
  StatePtr s = state_of(hwnd);
  if (!s) return nullptr;
  ULONG id = s->pages.insert(SHORT1FROMMP(mp2), SHORT2FROMMP(mp2), LONGFROMMP(mp1));
  if (!id) return nullptr;
  // The first page is on top from the start; it is turned to (and notified) only when asked.
  if (!s->top) s->top = id;
  WinInvalidateRect(hwnd, nullptr, FALSE);
  return MRFROMLONG(id);
}

void tell_deleted(HWND hwnd, const std::vector<NotebookPage>& gone) {
  for (const NotebookPage& page : gone) {
    DELETENOTIFY n{hwnd, page.window, reinterpret_cast<PVOID>(page.data)};
    notify(hwnd, BKN_PAGEDELETED, MPFROMP(&n));
  }
}

std::vector<NotebookPage> erase_pages(NotebookState& s, ULONG id, USHORT how) {
  switch (how) {
    case BKA_ALL: return s.pages.erase_all();
    case BKA_TAB: return s.pages.erase_tab(id);
    case BKA_SINGLE: return s.pages.erase_single(id);
    default: return {};
  }
}

MRESULT delete_pages(HWND hwnd, MPARAM mp1, MPARAM mp2) {
  StatePtr s = state_of(hwnd);
  if (!s) return MRFROMLONG(FALSE);
  ULONG id = LONGFROMMP(mp1);
  USHORT how = SHORT1FROMMP(mp2);
  // Where the removed run began: the page after it takes that place.
  size_t at = how == BKA_ALL ? 0 : s->pages.index_of(id).value_or(0);
  std::vector<NotebookPage> gone = erase_pages(*s, id, how);
  if (gone.empty()) return MRFROMLONG(how == BKA_ALL);
  bool top_gone = std::any_of(gone.begin(), gone.end(), [&](const NotebookPage& p) { return p.id == s->top; });
  if (top_gone) s->top = 0;
  for (const NotebookPage& p : gone) hide_page_window(hwnd, p.window);
  WinInvalidateRect(hwnd, nullptr, FALSE);
  tell_deleted(hwnd, gone);
  // The page that followed the deleted ones comes to the top (else the last
  // one), unless the owner has turned to one while hearing of the deletion.
  const auto& pages = s->pages.pages();
  if (top_gone && !s->top && !pages.empty()) turn_to(hwnd, pages[std::min(at, pages.size() - 1)].id);
  return MRFROMLONG(TRUE);
}

MRESULT query_page_id(HWND hwnd, MPARAM mp1, MPARAM mp2) {
  StatePtr s = state_of(hwnd);
  if (!s) return nullptr;
  ULONG id = LONGFROMMP(mp1);
  PageKind kind = page_kind_from(SHORT2FROMMP(mp2));
  switch (SHORT1FROMMP(mp2)) {
    case BKA_FIRST: return MRFROMLONG(s->pages.first(kind));
    case BKA_LAST: return MRFROMLONG(s->pages.last(kind));
    case BKA_NEXT: return MRFROMLONG(s->pages.next(id, kind));
    case BKA_PREV: return MRFROMLONG(s->pages.previous(id, kind));
    case BKA_TOP: return MRFROMLONG(s->top);
    default: return nullptr;
  }
}

MRESULT query_page_count(HWND hwnd, MPARAM mp1, MPARAM mp2) {
  StatePtr s = state_of(hwnd);
  if (!s) return nullptr;
  // mp2 is the last page counted, or BKA_MAJOR / BKA_MINOR / BKA_END.
  ULONG last = LONGFROMMP(mp2);
  bool is_page = s->pages.find(last) != nullptr;
  PageKind kind = is_page ? PageKind::kAny : page_kind_from(static_cast<USHORT>(last));
  return MRFROMLONG(s->pages.count(LONGFROMMP(mp1), is_page ? last : 0, kind));
}

// Runs `change` on the page if it exists; TRUE then.
template <typename F>
MRESULT change_page(HWND hwnd, MPARAM mp1, F&& change) {
  StatePtr s = state_of(hwnd);
  NotebookPage* page = s ? s->pages.find(LONGFROMMP(mp1)) : nullptr;
  if (!page) return MRFROMLONG(FALSE);
  change(*s, *page);
  return MRFROMLONG(TRUE);
}

template <typename F>
MRESULT query_page(HWND hwnd, MPARAM mp1, F&& answer) {
  StatePtr s = state_of(hwnd);
  const NotebookPage* page = s ? s->pages.find(LONGFROMMP(mp1)) : nullptr;
  return page ? answer(*page) : nullptr;
}

// The page window becomes the notebook's child; one that cannot (a
// top-level window keeps its own surface here) is refused.
bool adopt(HWND hwnd, HWND window) {
  if (!window) return true;
  if (!WinIsWindow(0, window)) return false;
  return WinQueryWindow(window, QW_PARENT) == hwnd || WinSetParent(window, hwnd, FALSE);
}

MRESULT set_page_window(HWND hwnd, MPARAM mp1, MPARAM mp2) {
  HWND window = HWNDFROMMP(mp2);
  StatePtr s = state_of(hwnd);
  NotebookPage* page = s ? s->pages.find(LONGFROMMP(mp1)) : nullptr;
  if (!page || !adopt(hwnd, window)) return MRFROMLONG(FALSE);
  HWND previous = page->window;
  page->window = window;
  NotebookPage shown = *page;  // the calls below send messages
  bool on_top = shown.id == s->top;
  if (previous != window && on_top) hide_page_window(hwnd, previous);
  if (on_top) show_page_window(hwnd, *s, shown);
  else if (window) WinShowWindow(window, FALSE);
  return MRFROMLONG(TRUE);
}

std::string text_from(MPARAM mp2) {
  const char* text = static_cast<const char*>(PVOIDFROMMP(mp2));
  return text ? std::string(text) : std::string();
}

MRESULT set_status_text(HWND hwnd, MPARAM mp1, MPARAM mp2) {
  return change_page(hwnd, mp1, [&](NotebookState& s, NotebookPage& page) {
    page.status_text = text_from(mp2);
    if (page.id == s.top) invalidate_frame_parts(hwnd, s);
  });
}

MRESULT set_tab_text(HWND hwnd, MPARAM mp1, MPARAM mp2) {
  return change_page(hwnd, mp1, [&](NotebookState& s, NotebookPage& page) {
    page.tab_text = text_from(mp2);
    invalidate_frame_parts(hwnd, s);
  });
}

// Copies as much as fits, always terminated; the length copied. Without a
// buffer, the whole text's length (so the caller can size one).
MRESULT copy_text(const std::string& text, MPARAM mp2) {
  auto* book = static_cast<PBOOKTEXT>(PVOIDFROMMP(mp2));
  if (!book) return nullptr;
  if (!book->pString || book->textLen == 0) return MRFROMLONG(text.size());
  size_t n = std::min<size_t>(text.size(), book->textLen - 1);
  std::memcpy(book->pString, text.data(), n);
  book->pString[n] = '\0';
  return MRFROMLONG(n);
}

// ---- Appearance ----------------------------------------------------------------------

// The page area moved or changed size: the top page's window follows.
void relayout(HWND hwnd) {
  StatePtr s = state_of(hwnd);
  if (!s) return;
  if (auto top = copy_of(*s, s->top)) fit_to_page_area(hwnd, *s, *top);
  WinInvalidateRect(hwnd, nullptr, FALSE);
}

MRESULT resized(HWND hwnd) {
  relayout(hwnd);
  notify(hwnd, BKN_NEWPAGESIZE, MPFROMHWND(hwnd));
  return nullptr;
}

MRESULT set_dimensions(HWND hwnd, MPARAM mp1, MPARAM mp2) {
  StatePtr s = state_of(hwnd);
  if (!s) return MRFROMLONG(FALSE);
  int w = SHORT1FROMMP(mp1), h = SHORT2FROMMP(mp1);
  switch (SHORT1FROMMP(mp2)) {
    case BKA_MAJORTAB: s->major_tab_width = w, s->major_tab_height = h; break;
    case BKA_MINORTAB: s->minor_tab_width = w, s->minor_tab_height = h; break;
    case BKA_PAGEBUTTON: s->page_button_width = w, s->page_button_height = h; break;
    default: return MRFROMLONG(FALSE);
  }
  relayout(hwnd);
  return MRFROMLONG(TRUE);
}

MRESULT set_colors(HWND hwnd, MPARAM mp1, MPARAM mp2) {
  StatePtr s = state_of(hwnd);
  if (!s) return MRFROMLONG(FALSE);
  LONG c = LONGFROMMP(mp1);
  switch (SHORT1FROMMP(mp2)) {
    case BKA_BACKGROUNDPAGECOLORINDEX: s->page_color = c; break;
    case BKA_BACKGROUNDMAJORCOLORINDEX: s->major_back_color = c; break;
    case BKA_BACKGROUNDMINORCOLORINDEX: s->minor_back_color = c; break;
    case BKA_FOREGROUNDMAJORCOLORINDEX: s->major_fore_color = c; break;
    case BKA_FOREGROUNDMINORCOLORINDEX: s->minor_fore_color = c; break;
    default: return MRFROMLONG(FALSE);
  }
  WinInvalidateRect(hwnd, nullptr, FALSE);
  return MRFROMLONG(TRUE);
}

// TRUE: the notebook's rectangle becomes its page area; FALSE: the reverse.
// The margins around the page area do not depend on the notebook's size.
MRESULT calc_page_rect(HWND hwnd, MPARAM mp1, MPARAM mp2) {
  StatePtr s = state_of(hwnd);
  auto* r = static_cast<PRECTL>(PVOIDFROMMP(mp1));
  if (!s || !r) return MRFROMLONG(FALSE);
  NotebookLayoutInput in{1000, 1000, WinQueryWindowULong(hwnd, QWL_STYLE), s->major_tab_width,
                         s->major_tab_height, control_line_height(hwnd), major_pages(*s).size()};
  gpi::Rect area = layout_notebook(in).page_area;
  LONG sign = LONGFROMMP(mp2) ? 1 : -1;
  r->xLeft += sign * area.left;
  r->yBottom += sign * area.bottom;
  r->xRight -= sign * (in.width - area.right);
  r->yTop -= sign * (in.height - area.top);
  return MRFROMLONG(TRUE);
}

// ---- Pointer and keys ------------------------------------------------------------------

MRESULT button_down(HWND hwnd, MPARAM mp1, MPARAM mp2) {
  StatePtr s = state_of(hwnd);
  WinDefWindowProc(hwnd, WM_BUTTON1DOWN, mp1, mp2);
  if (!s || !WinIsWindowEnabled(hwnd)) return MRFROMLONG(TRUE);
  gpi::Point at{static_cast<SHORT>(SHORT1FROMMP(mp1)), static_cast<SHORT>(SHORT2FROMMP(mp1))};
  NotebookLayout l = layout_for(hwnd, *s);
  auto majors = major_pages(*s);
  for (size_t i = 0; i < l.tabs.size() && i < majors.size(); ++i) {
    if (!joined_tab_rect(l, i).contains(at)) continue;
    ULONG id = majors[i]->id;
    WinSetFocus(HWND_DESKTOP, hwnd);
    if (s->pages.tab_owner(s->top) != id) turn_to(hwnd, id);
    break;
  }
  return MRFROMLONG(TRUE);
}

// Which way a key turns: +1 next tab, -1 previous, 0 not a turning key.
int turning_direction(USHORT flags, USHORT vk) {
  if (!(flags & KC_VIRTUALKEY) || (flags & (KC_ALT | KC_SHIFT))) return 0;
  if (flags & KC_CTRL) return vk == VK_PAGEDOWN ? 1 : vk == VK_PAGEUP ? -1 : 0;
  return vk == VK_RIGHT ? 1 : vk == VK_LEFT ? -1 : 0;
}

MRESULT key(HWND hwnd, MPARAM mp1, MPARAM mp2) {
  USHORT flags = SHORT1FROMMP(mp1);
  int direction = turning_direction(flags, SHORT2FROMMP(mp2));
  if (!direction) return pass_key_to_owner(hwnd, mp1, mp2);
  StatePtr s = state_of(hwnd);
  if (!s || (flags & KC_KEYUP)) return MRFROMLONG(TRUE);
  if (ULONG target = neighbour_tab(*s, direction > 0)) turn_to(hwnd, target);
  return MRFROMLONG(TRUE);
}

// Help asked of the notebook is the top page's: the owner decides what to show.
MRESULT help(HWND hwnd) {
  StatePtr s = state_of(hwnd);
  notify(hwnd, BKN_HELP, MPFROMLONG(s ? s->top : 0));
  return nullptr;
}

// The focus mark on the top tab comes or goes.
MRESULT focus_changed(HWND hwnd) {
  if (StatePtr s = state_of(hwnd)) invalidate_frame_parts(hwnd, *s);
  return nullptr;
}

MRESULT redraw(HWND hwnd) {
  WinInvalidateRect(hwnd, nullptr, FALSE);
  return nullptr;
}

MRESULT EXPENTRY notebook_proc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  switch (msg) {
    case WM_CREATE: notebook_states().create(hwnd); return MRFROMLONG(FALSE);
    case WM_DESTROY: notebook_states().erase(hwnd); return nullptr;
    case WM_PAINT: paint_notebook(hwnd); return nullptr;
    case WM_SIZE: return resized(hwnd);
    case WM_BUTTON1DOWN:
    case WM_BUTTON1DBLCLK: return button_down(hwnd, mp1, mp2);
    case WM_CHAR: return key(hwnd, mp1, mp2);
    case WM_HELP: return help(hwnd);
    case WM_SETFOCUS: return focus_changed(hwnd);
    case WM_ENABLE: return redraw(hwnd);
    case WM_PRESPARAMCHANGED: relayout(hwnd); return nullptr;
    case BKM_INSERTPAGE: return insert_page(hwnd, mp1, mp2);
    case BKM_DELETEPAGE: return delete_pages(hwnd, mp1, mp2);
    case BKM_TURNTOPAGE: return MRFROMLONG(turn_to(hwnd, LONGFROMMP(mp1)));
    case BKM_QUERYPAGECOUNT: return query_page_count(hwnd, mp1, mp2);
    case BKM_QUERYPAGEID: return query_page_id(hwnd, mp1, mp2);
    case BKM_QUERYPAGESTYLE: return query_page(hwnd, mp1, [](auto& p) { return MRFROMLONG(p.attributes); });
    case BKM_QUERYPAGEDATA: return query_page(hwnd, mp1, [](auto& p) { return MRFROMP(p.data); });
    case BKM_SETPAGEDATA:
      return change_page(hwnd, mp1, [&](auto&, auto& p) { p.data = reinterpret_cast<uintptr_t>(mp2); });
    case BKM_QUERYPAGEWINDOWHWND: return query_page(hwnd, mp1, [](auto& p) { return MRFROMLONG(p.window); });
    case BKM_SETPAGEWINDOWHWND: return set_page_window(hwnd, mp1, mp2);
    case BKM_SETSTATUSLINETEXT: return set_status_text(hwnd, mp1, mp2);
    case BKM_SETTABTEXT: return set_tab_text(hwnd, mp1, mp2);
    case BKM_QUERYSTATUSLINETEXT:
      return query_page(hwnd, mp1, [&](auto& p) { return copy_text(p.status_text, mp2); });
    case BKM_QUERYTABTEXT: return query_page(hwnd, mp1, [&](auto& p) { return copy_text(p.tab_text, mp2); });
    case BKM_SETDIMENSIONS: return set_dimensions(hwnd, mp1, mp2);
    case BKM_SETNOTEBOOKCOLORS: return set_colors(hwnd, mp1, mp2);
    case BKM_CALCPAGERECT: return calc_page_rect(hwnd, mp1, mp2);
    case BKM_INVALIDATETABS: redraw(hwnd); return MRFROMLONG(TRUE);
    default: return WinDefWindowProc(hwnd, msg, mp1, mp2);
  }
}

}  // namespace

void register_notebook_class() { WinRegisterClass(0, WC_NOTEBOOK, notebook_proc, CS_SYNCPAINT, 8); }

}  // namespace os2::pm::controls
