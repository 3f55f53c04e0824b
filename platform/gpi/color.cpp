/*
 * Turns PM colour numbers into RGB and mixes two RGB colours by coverage. color_from_index takes 0
 * to 15 straight from an array and searches a list of pairs for other numbers; blend works on each
 * channel by itself. The tables are constants and nothing is stored between calls, so calls need
 * no lock or order.
 */
#include "gpi/color.h"

#include <utility>

#include "os2/gpi.h"
#include "os2/win.h"

namespace os2::gpi {
namespace {

// Both tables use these four shades, so changing one alters index colours and system colours
// alike.
constexpr Rgb kPaleGray = rgb(0xcc, 0xcc, 0xcc);
constexpr Rgb kDarkGray = rgb(0x80, 0x80, 0x80);
constexpr Rgb kWhite = rgb(0xff, 0xff, 0xff);
constexpr Rgb kBlack = 0;

// The sixteen default colours, CLR_BACKGROUND (0) to CLR_PALEGRAY (15).
constexpr Rgb kIndexColors[16] = {
    kWhite,           rgb(0, 0, 0xff),    rgb(0xff, 0, 0),    rgb(0xff, 0, 0xff),
    rgb(0, 0xff, 0),  rgb(0, 0xff, 0xff), rgb(0xff, 0xff, 0), kBlack,
    kDarkGray,        rgb(0, 0, 0x80),    rgb(0x80, 0, 0),    rgb(0x80, 0, 0x80),
    rgb(0, 0x80, 0),  rgb(0, 0x80, 0x80), rgb(0x80, 0x80, 0), kPaleGray,
};

// Searched from the top, and the first match wins. An entry numbered 0 to 15 would never be
// reached, since kIndexColors answers those.
constexpr std::pair<int32_t, Rgb> kSystemColors[] = {
    {CLR_DEFAULT, kBlack},
    {CLR_WHITE, kWhite},
    {CLR_BLACK, kBlack},
    {SYSCLR_BUTTONLIGHT, kWhite},
    {SYSCLR_BUTTONDARK, kDarkGray},
    {SYSCLR_BUTTONDEFAULT, kBlack},
    {SYSCLR_BUTTONMIDDLE, kPaleGray},
    {SYSCLR_HILITEBACKGROUND, rgb(0x4a, 0x5d, 0x7e)},
    {SYSCLR_HILITEFOREGROUND, kWhite},
    {SYSCLR_MENU, kPaleGray},
    {SYSCLR_MENUTEXT, kBlack},
    {SYSCLR_MENUHILITEBGND, rgb(0x4a, 0x5d, 0x7e)},
    {SYSCLR_MENUHILITE, kWhite},
    {SYSCLR_DIALOGBACKGROUND, kPaleGray},
    {SYSCLR_WINDOWFRAME, rgb(0x40, 0x40, 0x40)},
    {SYSCLR_ACTIVETITLE, rgb(0x2f, 0x4a, 0x78)},
    {SYSCLR_INACTIVETITLE, rgb(0xa8, 0xa8, 0xa8)},
    {SYSCLR_ACTIVETITLETEXT, kWhite},
    {SYSCLR_INACTIVETITLETEXT, rgb(0x40, 0x40, 0x40)},
    {SYSCLR_WINDOW, kWhite},
    {SYSCLR_WINDOWTEXT, kBlack},
    {SYSCLR_ACTIVEBORDER, kPaleGray},
    {SYSCLR_INACTIVEBORDER, kPaleGray},
    {SYSCLR_BACKGROUND, rgb(0x5a, 0x7d, 0x8c)},
    {SYSCLR_SHADOW, rgb(0x40, 0x40, 0x40)},
    {SYSCLR_SCROLLBAR, rgb(0xe0, 0xe0, 0xe0)},
    {SYSCLR_ENTRYFIELD, kWhite},
    {SYSCLR_DISABLEDTEXT, kDarkGray},
    {SYSCLR_OUTPUTTEXT, kBlack},
    {SYSCLR_PAGEBACKGROUND, kPaleGray},
    {SYSCLR_HELPBACKGROUND, kWhite},
    {SYSCLR_HELPTEXT, kBlack},
    {SYSCLR_ICONTEXT, kWhite},
    {SYSCLR_FIELDBACKGROUND, kPaleGray},
};

}  // namespace

Rgb blend(Rgb under, Rgb over, unsigned alpha) {
  if (alpha >= 255) return over;
  if (alpha == 0) return under;
  // Adding 127 before dividing rounds to the nearest value: at alpha 128, 255 over 0 gives (255 *
  // 128 + 127) / 255 = 128. The weights add up to 255, so the result fits a byte.
  auto mix = [alpha](unsigned u, unsigned o) { return (u * (255 - alpha) + o * alpha + 127) / 255; };
  return rgb(static_cast<uint8_t>(mix(red(under), red(over))), static_cast<uint8_t>(mix(green(under), green(over))),
             static_cast<uint8_t>(mix(blue(under), blue(over))));
}

std::optional<Rgb> color_from_index(int32_t index) {
  if (index >= 0 && index < 16) return kIndexColors[index];
  for (const auto& [system_index, color] : kSystemColors)
    if (system_index == index) return color;
  // Black is 0, so an unknown index needs an answer that is no colour at all.
  return std::nullopt;
}

}  // namespace os2::gpi
