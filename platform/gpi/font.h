// One host font at one size, rasterised by FreeType: its metrics in pixels
// and its anti-aliased glyphs, rendered once and kept. Sizes are in points
// at the layer's resolution of 96 dots per inch.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "gpi/font_locator.h"

namespace os2::gpi {

inline constexpr int kDotsPerInch = 96;

// Pixels of an em at a size in decipoints, rounded.
int em_pixels(int decipoints);

struct FontMetrics {
  int em_height = 0;       // pixels of the em square
  int ascender = 0;        // above the baseline
  int descender = 0;       // below the baseline, as a positive count
  int line_height = 0;     // ascender + descender: PM's maximum baseline extent
  int ave_char_width = 0;  // the mean advance of the Latin letters, as dialog units want it
  int max_char_width = 0;
  int underline_position = 0;  // below the baseline, positive
  int underline_thickness = 1;
};

struct Glyph {
  int advance = 0;  // 26.6 fixed point pixels
  int left = 0;     // from the pen to the bitmap's left edge
  int top = 0;      // from the baseline up to the bitmap's top row
  int width = 0;
  int rows = 0;
  std::vector<uint8_t> coverage;  // rows top first, 0 = empty, 255 = full
};

class Font {
 public:
  // Nothing when the file cannot be opened as a font; `index` picks the
  // face of a collection.
  static std::shared_ptr<Font> open(const std::filesystem::path& file, int decipoints, int index = 0);
  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  const FontMetrics& metrics() const { return m_metrics; }
  int decipoints() const { return m_decipoints; }
  const std::string& family() const { return m_family; }
  Weight weight() const { return m_weight; }

  // The glyph of a code point. A character this font lacks is drawn by an
  // installed font that has it (see font_fallback.h), and only when none
  // has it by this font's missing-glyph box. The reference stays valid as
  // long as the font.
  const Glyph& glyph(char32_t code_point) const;
  // Whether this font itself has a glyph for the code point.
  bool has_glyph(char32_t code_point) const;

 private:
  struct Impl;
  Font(std::unique_ptr<Impl> impl, int decipoints);
  FontMetrics measure() const;
  const Glyph& render(char32_t code_point) const;

  std::unique_ptr<Impl> m_impl;
  int m_decipoints;
  std::string m_family;
  Weight m_weight = Weight::Regular;
  FontMetrics m_metrics;
  mutable std::mutex m_mutex;  // a FreeType face serves one thread at a time
  mutable std::unordered_map<char32_t, Glyph> m_glyphs;
};

}  // namespace os2::gpi
