// The faces the layer knows by their OS/2 names ("Helv", "Courier", ...),
// each served by an installed host font. GpiQueryFonts answers from this
// table and every text the layer draws takes its font from it.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "gpi/font_locator.h"

namespace os2::gpi {

enum class Pitch { Proportional, Fixed };

struct Face {
  std::string name;  // the layer's face name, as programs ask for it
  HostFont host;     // the file that draws it
  Pitch pitch;
};

// The nominal sizes, in decipoints, that GpiQueryFonts lists for every
// face. Any other size can be drawn too: the host fonts are outlines.
inline constexpr int kNominalSizes[] = {80, 90, 100, 120, 140, 180, 240};

// The face that stands in for a face name nobody knows, as PM falls back to
// its system font.
inline constexpr const char* kDefaultFace = "Helv";

class FontTable {
 public:
  // Builds the table from the built-in mapping and the user's settings.
  static FontTable load();

  // Faces compare without regard to case, as OS/2 names do.
  const Face* find(std::string_view name) const;
  const std::vector<Face>& faces() const { return m_faces; }

 private:
  std::vector<Face> m_faces;
};

// The process-wide table, loaded on first use.
std::shared_ptr<const FontTable> font_table();
// Loads the table again, after the font settings changed.
void reload_font_table();

}  // namespace os2::gpi
