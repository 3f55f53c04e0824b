// Key translation: an X key event becomes the layer's KeyEvent (a
// character, a virtual key, or both, with the shift keys held).
#pragma once

#include <X11/Xlib.h>

#include <cstdint>

#include "desktop/desktop.h"

namespace os2::desktop::x11 {

// Modifier bits (kShift, kCtrl, kAlt) of an X event's state.
uint32_t modifiers_of(unsigned int state);

// The VK_* code of a keysym, 0 for a key that has none. Shift+Tab (or
// ISO_Left_Tab) gives VK_BACKTAB.
uint32_t virtual_key_of(KeySym sym, unsigned int state);

// The character of a keysym with no input method at hand: Latin-1 and
// the Unicode keysyms; 0 for none.
uint32_t character_of(KeySym sym);

// The first code point of UTF-8 text; 0 for none or a control character.
uint32_t first_code_point(const char* text, int length);

}  // namespace os2::desktop::x11
