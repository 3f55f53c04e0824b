// Opened fonts by face name and size, shared by everything that draws or
// measures text, so each face and size is opened and rasterised once.
#pragma once

#include <memory>
#include <string_view>

#include "gpi/font.h"

namespace os2::gpi {

// The font of a layer face at a size; an unknown face falls back to the
// default face, as PM falls back to its system font. Null only when no
// font at all can be opened.
std::shared_ptr<Font> open_font(std::string_view face, int decipoints);

// The font a presentation parameter names ("8.Helv"); a malformed name
// gives the default font, 8.Helv.
std::shared_ptr<Font> open_font_by_name(std::string_view font_name_size);

// The font of a host font file at a size; null when it is no font.
std::shared_ptr<Font> open_font_file(const HostFont& host, int decipoints);

// Forgets every opened font (after the font table was reloaded).
void clear_font_cache();

}  // namespace os2::gpi
