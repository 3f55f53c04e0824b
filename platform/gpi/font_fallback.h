// Characters a font lacks, drawn by another installed font: a title in
// Chinese, Japanese or Korean shows its characters in the dialog font's
// size instead of missing-glyph boxes.
#pragma once

#include <optional>

#include "gpi/font.h"

namespace os2::gpi {

// The glyph of the code point from a font that has it, at the size of
// `lacking` and as close to its family and weight as fontconfig finds;
// nothing when no installed font has it.
std::optional<Glyph> fallback_glyph(const Font& lacking, char32_t code_point);

}  // namespace os2::gpi
