// The raster side of presentation spaces: the canvas that draws a window
// into its surface's pixels (installed as the canvas factory when the
// library loads), and WinDrawText's layout through the window's real font.
#pragma once

#include <string_view>

#include "gpi/color.h"
#include "os2/win.h"
#include "pm/paint.h"

namespace os2::pm {

// A PM colour (CLR_* index, SYSCLR_* or an RGB value) as pixels.
gpi::Rgb raster_color(LONG color);

// WinDrawText on a raster canvas with the window's font; returns the
// characters drawn and, for DT_QUERYEXTENT, the extent in *rect.
LONG draw_text_raster(gpi::Canvas& canvas, HWND hwnd, std::string_view text, RECTL& rect, LONG fore, LONG back,
                      ULONG flags);

}  // namespace os2::pm
