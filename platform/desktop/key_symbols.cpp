// See key_symbols.h.
#include "desktop/key_symbols.h"

#include <X11/keysym.h>

#include "desktop/desktop.h"
#include "os2/win.h"

namespace os2::desktop {

namespace {

struct VirtualKey {
  uint32_t sym;
  uint32_t vk;
};

constexpr VirtualKey kVirtualKeys[] = {
    {XK_Tab, VK_TAB},         {XK_ISO_Left_Tab, VK_BACKTAB}, {XK_Return, VK_NEWLINE},
    {XK_KP_Enter, VK_ENTER},  {XK_Escape, VK_ESC},           {XK_space, VK_SPACE},
    {XK_BackSpace, VK_BACKSPACE}, {XK_Delete, VK_DELETE},    {XK_KP_Delete, VK_DELETE},
    {XK_Insert, VK_INSERT},   {XK_KP_Insert, VK_INSERT},     {XK_Home, VK_HOME},
    {XK_KP_Home, VK_HOME},    {XK_End, VK_END},              {XK_KP_End, VK_END},
    {XK_Page_Up, VK_PAGEUP},  {XK_KP_Page_Up, VK_PAGEUP},    {XK_Page_Down, VK_PAGEDOWN},
    {XK_KP_Page_Down, VK_PAGEDOWN}, {XK_Left, VK_LEFT},      {XK_KP_Left, VK_LEFT},
    {XK_Right, VK_RIGHT},     {XK_KP_Right, VK_RIGHT},       {XK_Up, VK_UP},
    {XK_KP_Up, VK_UP},        {XK_Down, VK_DOWN},            {XK_KP_Down, VK_DOWN},
    {XK_Shift_L, VK_SHIFT},   {XK_Shift_R, VK_SHIFT},        {XK_Control_L, VK_CTRL},
    {XK_Control_R, VK_CTRL},  {XK_Alt_L, VK_ALT},            {XK_Alt_R, VK_ALT},
    {XK_Meta_L, VK_ALT},      {XK_Meta_R, VK_ALT},
};

}  // namespace

uint32_t virtual_key_of(uint32_t sym, uint32_t modifiers) {
  // VK_F1..VK_F12 follow each other.
  if (sym >= XK_F1 && sym <= XK_F12) return VK_F1 + (sym - XK_F1);
  // Tested before the table, whose XK_Tab row would give plain VK_TAB.
  if (sym == XK_Tab && (modifiers & kShift)) return VK_BACKTAB;
  for (const VirtualKey& k : kVirtualKeys)
    if (k.sym == sym) return k.vk;
  return 0;
}

uint32_t character_of(uint32_t sym) {
  // Printable ASCII and Latin-1 keysyms equal their code points; the gap from 0x7f to 0x9f gives
  // 0.
  if (sym >= 0x20 && sym <= 0x7e) return static_cast<uint32_t>(sym);
  if (sym >= 0xa0 && sym <= 0xff) return static_cast<uint32_t>(sym);
  // Unicode keysyms are the code point plus 0x01000000: 0x010020ac gives 0x20ac, the euro sign.
  if (sym >= 0x01000100 && sym <= 0x0110ffff) return sym - 0x01000000;
  return 0;
}

// Decodes one sequence by hand: the bytes c3 a9 give extra 1, c = 0xc3 & 0x1f = 3, then (3 << 6) |
// 0x29 = 0xe9. A sequence cut short by length, or with a wrong lead or continuation byte, gives 0.
uint32_t first_code_point(const char* text, int length) {
  if (length <= 0) return 0;
  auto b = [&](int i) { return static_cast<uint32_t>(static_cast<unsigned char>(text[i])); };
  uint32_t c = b(0);
  // Continuation bytes the lead byte announces; -1 for a stray continuation byte or a lead of 0xf8
  // and up.
  int extra = c < 0x80 ? 0 : (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xe ? 2 : (c >> 3) == 0x1e ? 3 : -1;
  if (extra < 0 || extra >= length) return 0;
  // Keeps the lead byte's payload bits: the mask is 0x1f, 0x0f or 0x07 for 1, 2 or 3 more bytes.
  if (extra > 0) c &= 0x3f >> extra;
  for (int i = 1; i <= extra; ++i) {
    if ((b(i) & 0xc0) != 0x80) return 0;
    c = (c << 6) | (b(i) & 0x3f);
  }
  return c < 0x20 || c == 0x7f ? 0 : c;
}

}  // namespace os2::desktop
