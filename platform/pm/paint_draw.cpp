// WinFillRect and WinDrawText on a window's presentation space. Text is
// laid out here with the window's font box (one line, or word-broken with
// DT_WORDBREAK); the canvas draws the pieces.
#include <algorithm>
#include <cstring>

#include "pm/messages.h"
#include "pm/paint.h"
#include "pm/paint_raster.h"

namespace os2::pm {

namespace {

void note_drawn(PresentationSpace& ps, const RECTL& r) {
  RECTL c{std::max(r.xLeft, ps.target.clip.xLeft), std::max(r.yBottom, ps.target.clip.yBottom),
          std::min(r.xRight, ps.target.clip.xRight), std::min(r.yTop, ps.target.clip.yTop)};
  if (c.xLeft >= c.xRight || c.yBottom >= c.yTop) return;
  ps.painted = ps.drew ? RECTL{std::min(ps.painted.xLeft, c.xLeft), std::min(ps.painted.yBottom, c.yBottom),
                               std::max(ps.painted.xRight, c.xRight), std::max(ps.painted.yTop, c.yTop)}
                       : c;
  ps.drew = true;
}

// How many characters of `text` fit in `width` with word breaking: up to
// the last blank that fits, else as many characters as fit (at least one).
size_t fitting_chars(std::string_view text, LONG width, LONG char_width) {
  size_t fit = char_width > 0 ? static_cast<size_t>(std::max<LONG>(width / char_width, 1)) : text.size();
  if (fit >= text.size()) return text.size();
  size_t blank = text.rfind(' ', fit);
  return blank == std::string_view::npos || blank == 0 ? fit : blank;
}

}  // namespace

}  // namespace os2::pm

extern "C" {

BOOL APIENTRY WinFillRect(HPS hps, PRECTL prcl, LONG lColor) {
  using namespace os2::pm;
  auto ps = find_presentation_space(hps);
  if (!ps) return fail(PMERR_INVALID_HPS, FALSE);
  if (!prcl) return fail(PMERR_INVALID_PARAMETER, FALSE);
  ps->canvas->fill_rect(*prcl, lColor);
  note_drawn(*ps, *prcl);
  return TRUE;
}

LONG APIENTRY WinDrawText(HPS hps, LONG cchText, PCCH pchText, PRECTL prcl, LONG clrFore, LONG clrBack,
                          ULONG flCmd) {
  using namespace os2::pm;
  auto ps = find_presentation_space(hps);
  if (!ps) return fail(PMERR_INVALID_HPS, LONG{0});
  if (!prcl || (!pchText && cchText != 0)) return fail(PMERR_INVALID_PARAMETER, LONG{0});
  std::string_view all(pchText ? pchText : "", cchText < 0 ? std::strlen(pchText) : static_cast<size_t>(cchText));
  if (os2::gpi::Canvas* raster = ps->canvas->raster()) {
    // Drawn through the window's real font; what was drawn is the box.
    LONG drawn = draw_text_raster(*raster, ps->target.hwnd, all, *prcl, clrFore, clrBack, flCmd);
    if (!(flCmd & DT_QUERYEXTENT)) note_drawn(*ps, *prcl);
    return drawn;
  }
  FontBox font = font_box_of_window(ps->target.hwnd);
  LONG box_width = prcl->xRight - prcl->xLeft;
  size_t count = (flCmd & DT_WORDBREAK) ? fitting_chars(all, box_width, font.ave_char_width) : all.size();
  std::string_view line = all.substr(0, count);
  LONG width = static_cast<LONG>(line.size()) * font.ave_char_width;
  LONG x = (flCmd & DT_RIGHT) ? prcl->xRight - width : (flCmd & DT_CENTER) ? prcl->xLeft + (box_width - width) / 2 : prcl->xLeft;
  LONG box_height = prcl->yTop - prcl->yBottom;
  LONG y = (flCmd & DT_BOTTOM)    ? prcl->yBottom
           : (flCmd & DT_VCENTER) ? prcl->yBottom + (box_height - font.char_height) / 2
                                  : prcl->yTop - font.char_height;
  RECTL extent{x, y, x + width, y + font.char_height};
  if (flCmd & DT_QUERYEXTENT) {
    *prcl = extent;
    return static_cast<LONG>(count);
  }
  if (flCmd & DT_ERASERECT) {
    ps->canvas->fill_rect(*prcl, clrBack);
    note_drawn(*ps, *prcl);
  }
  ps->canvas->draw_text(x, y, line, clrFore, clrBack);
  note_drawn(*ps, extent);
  return static_cast<LONG>(count);
}

}  // extern "C"
