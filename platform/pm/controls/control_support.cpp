// See control_support.h.
#include "pm/controls/control_support.h"

#include <cctype>
#include <cstring>

#include "gpi/font_cache.h"
#include "pm/messages.h"
#include "pm/paint.h"
#include "pm/pres_params.h"

namespace os2::pm::controls {

namespace {

// Gives the control classes their common services: a scope for painting, inherited colours and
// font, window text, and messages to the owner. Presentation parameters are looked up afresh on
// each call, so a changed colour or font shows at the next paint. Missing values fall back to
// system colours or a fixed line height, and an unset or too short colour counts as missing.
std::optional<gpi::Rgb> rgb_param(HWND hwnd, ULONG id) {
  auto value = find_pres_param(hwnd, id, true);
  if (!value || value->size() < sizeof(ULONG)) return std::nullopt;
  ULONG rgb;
  std::memcpy(&rgb, value->data(), sizeof rgb);
  return static_cast<gpi::Rgb>(rgb & 0xffffffu);
}

gpi::Rgb system_color(LONG index) { return gpi::color_from_index(index).value_or(0); }

}  // namespace

// The canvas stays null when no presentation space is found, so callers must test canvas() before
// drawing.
PaintScope::PaintScope(HWND hwnd) {
  m_hps = WinBeginPaint(hwnd, 0, nullptr);
  RECTL r{};
  WinQueryWindowRect(hwnd, &r);
  m_bounds = gpi::rect_from(r);
  if (auto ps = find_presentation_space(m_hps)) m_canvas = ps->canvas->raster();
}

PaintScope::~PaintScope() {
  if (m_hps) WinEndPaint(m_hps);
}

// The two colours fall back separately, so a window may set one and keep the system's other.
Colors control_colors(HWND hwnd) {
  return {rgb_param(hwnd, PP_FOREGROUNDCOLOR).value_or(system_color(SYSCLR_WINDOWTEXT)),
          rgb_param(hwnd, PP_BACKGROUNDCOLOR).value_or(system_color(SYSCLR_DIALOGBACKGROUND))};
}

gpi::TextBoxResult draw_control_text(gpi::Canvas* canvas, HWND hwnd, std::string_view text, const gpi::Rect& box,
                                     gpi::Rgb foreground, gpi::Rgb background, uint32_t flags) {
  auto font = gpi::open_font_by_name(font_name_of_window(hwnd));
  if (!font) return {};
  return gpi::draw_text_box(canvas, *font, text, box, foreground, background, flags);
}

int control_line_height(HWND hwnd) {
  auto font = gpi::open_font_by_name(font_name_of_window(hwnd));
  return font ? font->metrics().line_height : 12;
}

// The buffer has one extra character for the terminating zero, and the result is cut to what was
// copied: "OK" needs 3 and returns 2.
std::string window_text(HWND hwnd) {
  LONG n = WinQueryWindowTextLength(hwnd);
  std::string text(static_cast<size_t>(n > 0 ? n : 0) + 1, '\0');
  LONG got = WinQueryWindowText(hwnd, static_cast<LONG>(text.size()), text.data());
  text.resize(got > 0 ? static_cast<size_t>(got) : 0);
  return text;
}

// The first tilde decides: "~Help" matches both h and H, while a tilde at the very end matches
// nothing.
bool matches_mnemonic(std::string_view text, USHORT character) {
  size_t tilde = text.find('~');
  if (tilde == std::string_view::npos || tilde + 1 >= text.size() || character > 0xff) return false;
  return std::toupper(static_cast<unsigned char>(text[tilde + 1])) == std::toupper(character);
}

bool has_focus(HWND hwnd) { return WinQueryFocus(HWND_DESKTOP) == hwnd; }

USHORT control_id(HWND hwnd) { return WinQueryWindowUShort(hwnd, QWS_ID); }

void notify_owner(HWND hwnd, USHORT code) {
  HWND owner = WinQueryWindow(hwnd, QW_OWNER);
  if (owner) send_message(owner, WM_CONTROL, MPFROM2SHORT(control_id(hwnd), code), MPFROMHWND(hwnd));
}

MRESULT pass_key_to_owner(HWND hwnd, MPARAM mp1, MPARAM mp2) {
  HWND owner = WinQueryWindow(hwnd, QW_OWNER);
  if (!owner || owner == HWND_DESKTOP) return MRFROMLONG(FALSE);
  return send_message(owner, WM_CHAR, mp1, mp2);
}

}  // namespace os2::pm::controls
