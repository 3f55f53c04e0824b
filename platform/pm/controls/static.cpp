// WC_STATIC: text (SS_TEXT, laid out by the DT_* bits of its style), the
// group box and the icon (SS_ICON, the text "#id" naming an icon of the
// program's resources). Statics take no focus; a static text's mnemonic
// sends the dialog's focus to the item after it.
#include <charconv>

#include "pm/controls/control_support.h"
#include "pm/messages.h"
#include "pm/paint_raster.h"
#include "res/module_resources.h"

namespace os2::pm::controls {

namespace {

constexpr ULONG kTextFlags = DT_CENTER | DT_RIGHT | DT_VCENTER | DT_BOTTOM | DT_HALFTONE | DT_MNEMONIC | DT_WORDBREAK;
constexpr ULONG kTypeMask = 0x007f;

struct StaticState {
  bool icon_loaded = false;  // the icon was looked for (found or not)
  gpi::ArgbImage icon;       // SS_ICON: the image, invalid when none was found
};

StateTable<StaticState>& states() {
  static auto* const table = new StateTable<StaticState>();
  return *table;
}

ULONG style_of(HWND hwnd) { return WinQueryWindowULong(hwnd, QWL_STYLE); }
ULONG type_of(HWND hwnd) { return style_of(hwnd) & kTypeMask; }

// Lines of text from the top (or as one line, without DT_WORDBREAK).
void paint_text(gpi::Canvas& c, HWND hwnd, const gpi::Rect& box) {
  Colors colors = control_colors(hwnd);
  c.fill_rect(box, colors.background);
  uint32_t flags = style_of(hwnd) & kTextFlags;
  std::string text = window_text(hwnd);
  std::string_view rest = text;
  gpi::Rect line_box = box;
  int line = control_line_height(hwnd);
  // The first line is drawn even when the box is shorter than the font's
  // line (clipped, as a large font in a tight box is); later lines only
  // where they fit whole.
  for (bool first = true; !rest.empty() && (first || line_box.height() >= line); first = false) {
    auto drawn = draw_control_text(&c, hwnd, rest, line_box, colors.foreground, colors.background, flags);
    if (!(flags & DT_WORDBREAK) || drawn.consumed <= 0) break;
    rest.remove_prefix(std::min<size_t>(static_cast<size_t>(drawn.consumed), rest.size()));
    line_box.top -= line;
  }
}

void paint_group_box(gpi::Canvas& c, HWND hwnd, const gpi::Rect& box) {
  Colors colors = control_colors(hwnd);
  c.fill_rect(box, colors.background);
  int line = control_line_height(hwnd);
  gpi::Rect frame{box.left, box.bottom, box.right - 1, box.top - line / 2};
  c.draw_rect_outline(frame.translated(1, -1), raster_color(CLR_WHITE));
  c.draw_rect_outline(frame, raster_color(CLR_DARKGRAY));
  std::string text = window_text(hwnd);
  if (text.empty()) return;
  gpi::Rect text_box{box.left + 6, box.top - line, box.right - 6, box.top};
  auto extent = draw_control_text(nullptr, hwnd, text, text_box, 0, 0, DT_MNEMONIC | DT_QUERYEXTENT).extent;
  c.fill_rect({extent.left - 2, text_box.bottom, extent.right + 2, box.top}, colors.background);
  draw_control_text(&c, hwnd, text, text_box, colors.foreground, colors.background, DT_MNEMONIC | DT_LEFT);
}

const gpi::ArgbImage& icon_of(HWND hwnd, StaticState& s) {
  if (s.icon_loaded) return s.icon;
  s.icon_loaded = true;
  std::string text = window_text(hwnd);
  unsigned id = 0;
  if (text.size() < 2 || text[0] != '#') return s.icon;
  auto [end, ec] = std::from_chars(text.data() + 1, text.data() + text.size(), id);
  if (ec != std::errc() || id > 0xffff) return s.icon;
  auto image = res::load_pointer(nullptr, static_cast<uint16_t>(id));
  if (!image) return s.icon;
  s.icon = {image->width, image->height, image->pixels};
  return s.icon;
}

void paint_icon(gpi::Canvas& c, HWND hwnd, StaticState& s, const gpi::Rect& box) {
  c.fill_rect(box, control_colors(hwnd).background);
  const gpi::ArgbImage& icon = icon_of(hwnd, s);
  if (!icon.valid()) return;
  c.draw_image({box.left + (box.width() - icon.width) / 2, box.bottom + (box.height() - icon.height) / 2}, icon);
}

void paint(HWND hwnd) {
  PaintScope scope(hwnd);
  auto s = states().find(hwnd);
  if (!scope.canvas() || !s) return;
  gpi::Canvas& c = *scope.canvas();
  switch (type_of(hwnd)) {
    case SS_TEXT: paint_text(c, hwnd, scope.bounds()); break;
    case SS_GROUPBOX: paint_group_box(c, hwnd, scope.bounds()); break;
    case SS_ICON:
    case SS_SYSICON: paint_icon(c, hwnd, *s, scope.bounds()); break;
    case SS_FGNDRECT: c.fill_rect(scope.bounds(), control_colors(hwnd).foreground); break;
    case SS_FGNDFRAME: c.draw_rect_outline(scope.bounds(), control_colors(hwnd).foreground); break;
    default: c.fill_rect(scope.bounds(), control_colors(hwnd).background); break;
  }
}

bool matches(HWND hwnd, USHORT character) {
  ULONG type = type_of(hwnd);
  bool has_text = type == SS_TEXT || type == SS_GROUPBOX;
  return has_text && matches_mnemonic(window_text(hwnd), character);
}

MRESULT EXPENTRY static_proc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  switch (msg) {
    case WM_CREATE: states().create(hwnd); return MRFROMLONG(FALSE);
    case WM_DESTROY: states().erase(hwnd); return nullptr;
    case WM_PAINT: paint(hwnd); return nullptr;
    case WM_HITTEST: return MRFROMLONG(HT_TRANSPARENT);  // clicks go to what lies under a static
    case WM_ENABLE:
    case WM_PRESPARAMCHANGED: WinInvalidateRect(hwnd, nullptr, FALSE); return nullptr;
    case WM_QUERYDLGCODE: return MRFROMLONG(DLGC_STATIC);
    case WM_MATCHMNEMONIC: return MRFROMLONG(matches(hwnd, SHORT1FROMMP(mp1)));
    default: return WinDefWindowProc(hwnd, msg, mp1, mp2);
  }
}

}  // namespace

void register_static_class() { WinRegisterClass(0, WC_STATIC, static_proc, CS_SYNCPAINT | CS_HITTEST, 8); }

}  // namespace os2::pm::controls
