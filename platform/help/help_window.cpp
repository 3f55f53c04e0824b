// The help window's frame and its text view (class kViewClass). See
// help_window.h.
#include "help/help_window.h"

#include <algorithm>

#include "gpi/color.h"
#include "gpi/font_cache.h"
#include "gpi/text_box.h"
#include "help/help_layout.h"
#include "pm/controls/control_support.h"

namespace os2::help {

namespace {

constexpr const char* kViewClass = "QvHelpView";
constexpr int kMargin = 10;
constexpr int kBarWidth = 6;  // the scroll mark at the right edge
constexpr LONG kWidth = 460;
constexpr LONG kHeight = 380;

// One per view window, created at WM_CREATE and erased at WM_DESTROY. The layout is derived from
// panel and layout_width, so whoever replaces the panel must also reset layout_width, or
// relayout() keeps the old lines.
struct ViewState {
  std::optional<Panel> panel;  // what is shown; none before the first display
  PanelLayout layout;          // laid out for layout_width
  // -1 equals no real width, as text_width() returns at least 1, so the next relayout() with a
  // panel has to lay it out.
  int layout_width = -1;
  int scroll = 0;              // pixels of text scrolled off the top
  bool placed = false;         // the window got its first place on the screen
  LinkHandler follow;          // shows the panel a clicked link names
};

// Allocated on first use and never freed, so the table stays usable by window procedures that run
// while static objects are being destroyed.
pm::controls::StateTable<ViewState>& states() {
  static auto* const table = new pm::controls::StateTable<ViewState>();
  return *table;
}

HWND view_of(HWND frame) { return frame ? WinWindowFromID(frame, FID_CLIENT) : 0; }

RECTL view_rect(HWND view) {
  RECTL r{};
  WinQueryWindowRect(view, &r);
  return r;
}

// The width left for words: a view 460 wide gives 460 - 20 - 6 = 434. The floor of 1 keeps the
// layout width positive in a tiny window.
int text_width(HWND view) {
  RECTL r = view_rect(view);
  return std::max<int>(1, static_cast<int>(r.xRight - r.xLeft) - 2 * kMargin - kBarWidth);
}

// A view 380 high shows 360 pixels of text; one lower than both margins shows 0, not a negative
// height.
int visible_height(HWND view) {
  RECTL r = view_rect(view);
  return std::max<int>(0, static_cast<int>(r.yTop - r.yBottom) - 2 * kMargin);
}

// The largest useful scroll: 1000 pixels of text with 360 visible gives 640, and text that fits
// gives 0.
int max_scroll(HWND view, const ViewState& s) { return std::max(0, s.layout.height - visible_height(view)); }

// Lays the panel out again when the width changed; keeps the scroll inside the text.
void relayout(HWND view, ViewState& s) {
  int width = text_width(view);
  if (s.panel && width != s.layout_width) {
    s.layout = layout_panel(*s.panel, width);
    s.layout_width = width;
  }
  // Runs even when the width is unchanged, because a taller window lowers the maximum: at scroll
  // 640, growing the visible height from 360 to 500 for 1000 pixels of text pulls it back to 500.
  s.scroll = std::clamp(s.scroll, 0, max_scroll(view, s));
}

gpi::Rgb ink_color(Ink ink) {
  switch (ink) {
    case Ink::Heading: return gpi::rgb(0x10, 0x30, 0x80);
    case Ink::Accent: return gpi::rgb(0x20, 0x50, 0xA0);
    case Ink::Alert: return gpi::rgb(0xB0, 0x20, 0x20);
    case Ink::Link: return gpi::rgb(0x00, 0x60, 0x80);
    case Ink::Text: break;
  }
  return gpi::color_from_index(SYSCLR_WINDOWTEXT).value_or(0);
}

void paint_line(gpi::Canvas& c, const LaidLine& line, const gpi::Rect& box, gpi::Rgb background) {
  for (const Segment& segment : line.segments) {
    auto font = gpi::open_font_by_name(font_of(segment.look));
    // A font that will not open costs only its own segment; the rest of the line is still drawn at
    // its laid-out place.
    if (!font) continue;
    gpi::Rect at{box.left + segment.x, box.bottom, box.right, box.top};
    uint32_t flags = DT_LEFT | (segment.underline ? DT_UNDERSCORE : 0);
    gpi::draw_text_box(&c, *font, segment.text, at, ink_color(segment.ink), background, flags);
  }
}

void paint_scroll_mark(gpi::Canvas& c, HWND view, const ViewState& s, const gpi::Rect& bounds) {
  int total = s.layout.height;
  int shown = visible_height(view);
  // Text that fits gets no mark. Returning here also keeps a zero total out of the division below.
  if (total <= shown || total <= 0) return;
  gpi::Rect track{bounds.right - kBarWidth - 2, bounds.bottom + kMargin, bounds.right - 2, bounds.top - kMargin};
  c.fill_rect(track, gpi::rgb(0xE4, 0xE4, 0xE4));
  // For a track of 360, with 360 of 1000 pixels shown, the mark is 129 long. At the full scroll of
  // 640 its offset is 231, so it ends exactly at the bottom of the track. The minimum of 12 keeps
  // it visible for very long text.
  int length = std::max(12, track.height() * shown / total);
  int offset = (track.height() - length) * s.scroll / std::max(1, total - shown);
  // y grows upward, so moving the mark down means subtracting the offset from the track's top.
  c.fill_rect({track.left, track.top - offset - length, track.right, track.top - offset}, gpi::rgb(0x90, 0x90, 0x90));
}

void paint(HWND view) {
  pm::controls::PaintScope scope(view);
  auto s = states().find(view);
  if (!scope.canvas() || !s) return;
  gpi::Canvas& c = *scope.canvas();
  gpi::Rect bounds = scope.bounds();
  const gpi::Rgb background = gpi::rgb(0xFF, 0xFF, 0xFF);
  c.fill_rect(bounds, background);
  // Must come before the lines are read: the width may differ from the one they were wrapped for,
  // and the scroll may be out of range.
  relayout(view, *s);
  gpi::Rect text_rect{bounds.left, bounds.bottom + kMargin / 2, bounds.right, bounds.top - kMargin / 2};
  // Lines partly scrolled out are cut half a margin from the top and bottom edges. The scroll mark
  // is drawn on the unclipped canvas.
  gpi::Canvas text_area = c.clipped_to(text_rect);
  // Scrolling raises the text's origin. With bounds.top 380 and scroll 50 it is 420, so a line at
  // y 60 with height 16 covers 344 to 360.
  int top = bounds.top - kMargin + s->scroll;
  for (const LaidLine& line : s->layout.lines) {
    gpi::Rect box{kMargin + line.x, top - line.y - line.height, bounds.right - kMargin - kBarWidth, top - line.y};
    if (box.bottom >= bounds.top || box.top <= bounds.bottom) continue;
    paint_line(text_area, line, box, background);
  }
  paint_scroll_mark(c, view, *s, bounds);
}

// Calls `visit` with each segment in sight and the rectangle it covers.
template <typename Visit>
void for_each_visible_segment(HWND view, const ViewState& s, Visit&& visit) {
  RECTL r = view_rect(view);
  int top = static_cast<int>(r.yTop) - kMargin + s.scroll;
  for (const LaidLine& line : s.layout.lines) {
    int bottom = top - line.y - line.height;
    // Uses the same half margin as the clipping in paint(), so a link that is cut away completely
    // cannot be clicked.
    if (bottom >= r.yTop - kMargin / 2 || top - line.y <= r.yBottom + kMargin / 2) continue;
    for (const Segment& segment : line.segments) {
      int left = kMargin + line.x + segment.x;
      visit(segment, gpi::Rect{left, bottom, left + text_width(segment.look, segment.text), top - line.y});
    }
  }
}

// The visitor cannot stop the walk, so the test of `found` makes the first hit win. The link is
// returned as a copy and stays valid when the layout is replaced.
std::optional<Link> link_at(HWND view, const ViewState& s, gpi::Point p) {
  std::optional<Link> found;
  for_each_visible_segment(view, s, [&](const Segment& segment, const gpi::Rect& box) {
    if (!found && segment.link.kind != LinkKind::None && box.contains(p)) found = segment.link;
  });
  return found;
}

MRESULT clicked(HWND view, MPARAM mp1) {
  auto s = states().find(view);
  if (!s) return MRFROMLONG(FALSE);
  auto link = link_at(view, *s, {SHORT1FROMMP(mp1), SHORT2FROMMP(mp1)});
  if (!link || !s->follow) return MRFROMLONG(FALSE);
  LinkHandler follow = s->follow;  // following it lays the text out anew
  follow(*link);
  return MRFROMLONG(TRUE);
}

// Callers may pass targets outside the text, as they are clamped here. A target that changes
// nothing causes no repaint, for example the up arrow at the top.
void scroll_to(HWND view, int scroll) {
  auto s = states().find(view);
  if (!s) return;
  int now = std::clamp(scroll, 0, max_scroll(view, *s));
  if (now == s->scroll) return;
  s->scroll = now;
  WinInvalidateRect(view, nullptr, FALSE);
}

// The keys that move the text; false for any other.
bool scroll_key(HWND view, USHORT vk) {
  auto s = states().find(view);
  if (!s) return false;
  int line = line_height_of(TextLook::Body);
  // A page keeps one line of overlap for the reader: 360 visible with a line of 16 moves 344. In a
  // very low window it still moves one full line.
  int page = std::max(line, visible_height(view) - line);
  switch (vk) {
    case VK_UP: scroll_to(view, s->scroll - line); return true;
    case VK_DOWN: scroll_to(view, s->scroll + line); return true;
    case VK_PAGEUP: scroll_to(view, s->scroll - page); return true;
    case VK_PAGEDOWN: scroll_to(view, s->scroll + page); return true;
    case VK_HOME: scroll_to(view, 0); return true;
    case VK_END: scroll_to(view, max_scroll(view, *s)); return true;
    default: return false;
  }
}

MRESULT key(HWND view, MPARAM mp1, MPARAM mp2) {
  USHORT flags = SHORT1FROMMP(mp1);
  // Only presses of virtual keys count; releases and plain characters are answered as not handled.
  if ((flags & KC_KEYUP) || !(flags & KC_VIRTUALKEY)) return MRFROMLONG(FALSE);
  USHORT vk = SHORT2FROMMP(mp2);
  if (vk == VK_ESC) {
    // The view is the frame's client, so its parent is the window to hide.
    hide_help_window(WinQueryWindow(view, QW_PARENT));
    return MRFROMLONG(TRUE);
  }
  return MRFROMLONG(scroll_key(view, vk));
}

void resized(HWND view) {
  if (auto s = states().find(view)) relayout(view, *s);
  // A new width can move every word, so the whole view is repainted, not just the part uncovered.
  WinInvalidateRect(view, nullptr, FALSE);
}

MRESULT EXPENTRY view_proc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  switch (msg) {
    case WM_CREATE: states().create(hwnd); return MRFROMLONG(FALSE);
    case WM_DESTROY: states().erase(hwnd); return nullptr;
    case WM_PAINT: paint(hwnd); return nullptr;
    // No erasing is needed here, since paint() fills the whole background before it draws.
    case WM_ERASEBACKGROUND: return MRFROMLONG(FALSE);
    case WM_SIZE: resized(hwnd); return nullptr;
    case WM_CHAR: return key(hwnd, mp1, mp2);
    // Closing only hides: the help instance owns the window.
    case WM_CLOSE: hide_help_window(WinQueryWindow(hwnd, QW_PARENT)); return nullptr;
    case WM_BUTTON1DOWN:
    // The focus has to move to the view for the scroll keys and Esc to reach it; showing a panel
    // does not give it the focus.
    case WM_BUTTON1DBLCLK: WinSetFocus(HWND_DESKTOP, hwnd); return WinDefWindowProc(hwnd, msg, mp1, mp2);
    case WM_BUTTON1CLICK: return clicked(hwnd, mp1);
    default: return WinDefWindowProc(hwnd, msg, mp1, mp2);
  }
}

// Registered during static initialisation, so the class exists by the time create_help_window()
// names it.
const bool g_view_registered = WinRegisterClass(0, kViewClass, view_proc, CS_SIZEREDRAW, 0);

PFNWP g_frame_proc = nullptr;  // the frame class's procedure, under ours

// A resized frame repaints whole: its title bar and buttons moved, and the
// layer repaints a moved child only where the window grew. A new title
// repaints the title bar, which reads the frame's text when it paints.
MRESULT EXPENTRY help_frame_proc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  // The frame's own procedure goes first, so the repaints requested below come after it has
  // handled the new size or title.
  MRESULT result = g_frame_proc ? g_frame_proc(hwnd, msg, mp1, mp2) : WinDefWindowProc(hwnd, msg, mp1, mp2);
  if (msg == WM_SIZE) WinInvalidateRect(hwnd, nullptr, TRUE);
  if (msg == WM_SETWINDOWPARAMS) WinInvalidateRect(WinWindowFromID(hwnd, FID_TITLEBAR), nullptr, FALSE);
  return result;
}

// The first time it opens, the window goes to the upper right of the screen.
void place(HWND frame) {
  // On a 1024 by 768 screen the window lands at x 524, y 328, measured from the lower left corner.
  // On a screen smaller than the window the size shrinks to fit and the position stops at 0.
  LONG cx = WinQuerySysValue(HWND_DESKTOP, SV_CXSCREEN);
  LONG cy = WinQuerySysValue(HWND_DESKTOP, SV_CYSCREEN);
  LONG width = std::min(kWidth, cx), height = std::min(kHeight, cy);
  LONG x = std::max<LONG>(0, cx - width - 40), y = std::max<LONG>(0, cy - height - 60);
  WinSetWindowPos(frame, HWND_TOP, x, y, width, height, SWP_MOVE | SWP_SIZE);
}

}  // namespace

HWND create_help_window(LinkHandler follow) {
  (void)g_view_registered;
  ULONG flags = FCF_TITLEBAR | FCF_SYSMENU | FCF_SIZEBORDER | FCF_MINBUTTON;
  HWND view = 0;
  HWND frame = WinCreateStdWindow(HWND_DESKTOP, 0, &flags, kViewClass, "", 0, 0, 0, &view);
  if (!frame) return 0;
  g_frame_proc = WinSubclassWindow(frame, help_frame_proc);
  // The state is already there, because WM_CREATE reached view_proc while the window was being
  // created.
  if (auto s = states().find(view)) s->follow = std::move(follow);
  return frame;
}

void show_in_help_window(HWND frame, const Panel& panel, const std::string& frame_title) {
  HWND view = view_of(frame);
  auto s = states().find(view);
  if (!s) return;
  // Placed only once, so later panels appear wherever the user has moved or sized the window.
  if (!s->placed) {
    place(frame);
    s->placed = true;
  }
  s->panel = panel;
  // Forces a new layout although the width is probably the same; without it the previous panel's
  // lines would stay.
  s->layout_width = -1;
  s->scroll = 0;
  relayout(view, *s);
  WinSetWindowText(frame, frame_title.c_str());
  // On top, but the focus stays where help was asked for; a click into
  // the text gives it the keys.
  WinSetWindowPos(frame, HWND_TOP, 0, 0, 0, 0, SWP_SHOW | SWP_ZORDER);
  WinInvalidateRect(view, nullptr, FALSE);
}

void hide_help_window(HWND frame) {
  if (frame && WinIsWindowVisible(frame)) WinShowWindow(frame, FALSE);
}

std::optional<ShownPanel> help_window_panel(HWND frame) {
  auto s = states().find(view_of(frame));
  // Hiding keeps the panel in the state, so visibility has to be checked as well.
  if (!s || !s->panel || !WinIsWindowVisible(frame)) return std::nullopt;
  return ShownPanel{s->panel->number, s->panel->name, s->panel->title};
}

std::optional<HelpViewState> help_view_state(HWND frame) {
  HWND view = view_of(frame);
  auto s = states().find(view);
  if (!s) return std::nullopt;
  // Brings the layout up to date first, so the numbers fit the current size even before a repaint.
  relayout(view, *s);
  return HelpViewState{s->scroll, max_scroll(view, *s), s->layout_width, s->layout.lines.size()};
}

// Compares with the whole text of a single segment, not with part of it. The point comes from the
// same rectangles that link_at() tests, so a click there hits the link.
std::optional<POINTL> link_point(HWND frame, std::string_view text) {
  HWND view = view_of(frame);
  auto s = states().find(view);
  if (!s) return std::nullopt;
  std::optional<POINTL> found;
  for_each_visible_segment(view, *s, [&](const Segment& segment, const gpi::Rect& box) {
    if (!found && segment.link.kind != LinkKind::None && segment.text == text)
      found = POINTL{(box.left + box.right) / 2, (box.bottom + box.top) / 2};
  });
  return found;
}

}  // namespace os2::help
