// Key translation shared by the X11 and Wayland backends: both name keys
// by keysyms (xkbcommon uses X's values), and a key becomes the layer's
// KeyEvent as a character, a virtual key, or both.
#pragma once

#include <cstdint>

namespace os2::desktop {

// The VK_* code of a keysym, 0 for a key that has none. Shift+Tab (or
// ISO_Left_Tab) gives VK_BACKTAB. `modifiers` are Modifier bits.
uint32_t virtual_key_of(uint32_t sym, uint32_t modifiers);

// The character of a keysym when nothing better gives one: Latin-1 and
// the Unicode keysyms; 0 for none.
uint32_t character_of(uint32_t sym);

// The first code point of UTF-8 text; 0 for none or a control character.
uint32_t first_code_point(const char* text, int length);

}  // namespace os2::desktop
