// Where the shell puts a frame made with FCF_SHELLPOSITION: a size in
// proportion to the screen, each new frame a step down and to the right of
// the one before, starting again at the top left once the next would
// leave the screen.
#pragma once

#include "os2/win.h"

namespace os2::pm {

// The place of the `index`th shell-positioned frame (0 for the first) on a
// screen of `screen_cx` by `screen_cy` pixels, in PM's coordinates.
RECTL shell_position(LONG screen_cx, LONG screen_cy, ULONG index);

// Sizes and places `frame` at the next shell position.
void place_at_shell_position(HWND frame);

}  // namespace os2::pm
