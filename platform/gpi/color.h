// Colours: the layer draws in 24-bit RGB (0x00RRGGBB, as PM's RGB values
// are spelled), and maps PM's colour indices (CLR_*) and system colours
// (SYSCLR_*) onto a calm grey scheme.
#pragma once

#include <cstdint>
#include <optional>

namespace os2::gpi {

using Rgb = uint32_t;

constexpr Rgb rgb(uint8_t r, uint8_t g, uint8_t b) { return (Rgb(r) << 16) | (Rgb(g) << 8) | b; }
constexpr uint8_t red(Rgb c) { return static_cast<uint8_t>(c >> 16); }
constexpr uint8_t green(Rgb c) { return static_cast<uint8_t>(c >> 8); }
constexpr uint8_t blue(Rgb c) { return static_cast<uint8_t>(c); }

// Mixes `over` onto `under` with coverage alpha (0 keeps under, 255 gives over).
Rgb blend(Rgb under, Rgb over, unsigned alpha);

// The colour of an index or system colour; nothing for an unknown index.
// CLR_DEFAULT gives the default foreground, black.
std::optional<Rgb> color_from_index(int32_t index);

}  // namespace os2::gpi
