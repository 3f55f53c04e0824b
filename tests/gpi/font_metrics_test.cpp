// Font metrics, font names and the dialog character box.
#include <gtest/gtest.h>

#include "gpi/dialog_units.h"
#include "gpi/font_cache.h"
#include "gpi/font_name.h"
#include "gpi_test_env.h"

namespace os2::gpi::test {
namespace {

using FontMetricsTest = FontEnvironment;

// Opens fonts by face and size or by a "size.face" name and checks their metrics, their glyphs and
// the dialog character box derived from them. The fixture rebuilds the font table around each
// test, so results don't depend on a previous one. Sizes are in decipoints, so 8 points is 80.
// Several tests compare the returned fonts themselves, which relies on one opened font being
// shared per face and size.
TEST_F(FontMetricsTest, MetricsGrowWithSize) {
  // Starts zeroed so that the first size passes the comparisons with its predecessor. The loop
  // relies on kNominalSizes ascending.
  FontMetrics previous{};
  for (int decipoints : kNominalSizes) {
    auto font = open_font("Helv", decipoints);
    ASSERT_TRUE(font) << decipoints;
    const FontMetrics& m = font->metrics();
    EXPECT_EQ(m.em_height, em_pixels(decipoints));
    EXPECT_EQ(m.line_height, m.ascender + m.descender);
    EXPECT_GE(m.line_height, m.em_height) << "ascender and descender span at least the em";
    EXPECT_GT(m.ascender, m.descender);
    // The average width may repeat from one size to the next, as it is a whole number of pixels,
    // but the line height below must grow strictly.
    EXPECT_GE(m.ave_char_width, previous.ave_char_width) << decipoints;
    EXPECT_GT(m.line_height, previous.line_height) << decipoints;
    EXPECT_LT(m.ave_char_width, m.em_height);
    previous = m;
  }
}

TEST_F(FontMetricsTest, MonospacedFacesAdvanceEveryCharacterAlike) {
  auto font = open_font("Courier", 100);
  ASSERT_TRUE(font);
  EXPECT_EQ(font->glyph('i').advance, font->glyph('W').advance);
  // The advance is in 1/64 pixel, and adding 32 before the shift rounds to the nearest pixel: 460
  // gives 492 >> 6 = 7, while 480 (7.5 pixels) gives 512 >> 6 = 8.
  EXPECT_EQ((font->glyph('W').advance + 32) >> 6, font->metrics().ave_char_width);
  auto sans = open_font("Helv", 100);
  EXPECT_LT(sans->glyph('i').advance, sans->glyph('W').advance);
}

TEST_F(FontMetricsTest, UnknownFacesFallBackToTheDefaultFace) {
  EXPECT_EQ(open_font("No Such Face", 80), open_font("Helv", 80));
  // A name that can't be parsed ends at the same font as an unknown face: Helv at 8 points.
  EXPECT_EQ(open_font_by_name("garbage"), open_font("Helv", 80));
  EXPECT_EQ(open_font_by_name("10.helv"), open_font("Helv", 100)) << "one opened font per face and size";
}

TEST_F(FontMetricsTest, BoldFacesAreHeavierAndNamedEitherWay) {
  auto regular = open_font_by_name("18.Helv");
  auto bold = open_font_by_name("18.Helv Bold");
  ASSERT_TRUE(regular && bold);
  EXPECT_NE(regular, bold);
  // Bold can be part of the face name or a style after a second dot. Both spellings must reach the
  // same opened font, not two equal ones.
  EXPECT_EQ(open_font_by_name("18.Helv.Bold"), bold);
  EXPECT_EQ(open_font_by_name("18.Courier.Bold"), open_font("Courier Bold", 180));
  EXPECT_EQ(open_font_by_name("18.WarpSans.Bold"), open_font("Helv", 180)) << "unknown faces still fall back";
  // Adds up the coverage bytes, so wider or darker strokes give a larger sum. That makes weight
  // comparable without fixing exact pixels.
  auto ink = [](const Glyph& g) {
    int sum = 0;
    for (uint8_t c : g.coverage) sum += c;
    return sum;
  };
  EXPECT_GT(ink(bold->glyph('l')), ink(regular->glyph('l')));
}

TEST_F(FontMetricsTest, GlyphsHaveInkExceptSpace) {
  auto font = open_font("Helv", 90);
  const Glyph& a = font->glyph('A');
  EXPECT_GT(a.width, 0);
  EXPECT_GT(a.rows, 0);
  // Coverage holds one byte per pixel with no padding between rows, so code walking a glyph can
  // use the width as its stride.
  EXPECT_EQ(a.coverage.size(), static_cast<size_t>(a.width * a.rows));
  EXPECT_EQ(font->glyph(' ').rows, 0);
  EXPECT_GT(font->glyph(' ').advance, 0);
  EXPECT_GT(font->glyph(U'\x4e2d').advance, 0) << "a character the font lacks still advances";
}

TEST(FontNameTest, ParsesPresentationParameterNames) {
  struct Case {
    const char* text;
    bool valid;
    int decipoints;
    const char* face;
    bool bold;
  };
  // The number is multiplied by ten, an unknown style is skipped, and "bold" matches in either
  // case. A missing, zero, overlong or partly numeric size makes the whole name invalid, as does
  // an empty face.
  const Case cases[] = {
      {"8.Helv", true, 80, "Helv", false},
      {"9.WarpSans", true, 90, "WarpSans", false},
      {"10.System Proportional", true, 100, "System Proportional", false},
      {"12.Helv.Bold", true, 120, "Helv", true},
      {"12.Helv.Unknown.bold", true, 120, "Helv", true},
      {"Helv", false, 0, "", false},
      {".Helv", false, 0, "", false},
      {"8.", false, 0, "", false},
      {"0.Helv", false, 0, "", false},
      {"8x.Helv", false, 0, "", false},
      {"12345.Helv", false, 0, "", false},
      {"", false, 0, "", false},
  };
  for (const Case& c : cases) {
    auto name = parse_font_name(c.text);
    ASSERT_EQ(name.has_value(), c.valid) << c.text;
    if (!name) continue;
    EXPECT_EQ(name->decipoints, c.decipoints) << c.text;
    EXPECT_EQ(name->face, c.face) << c.text;
    EXPECT_EQ(name->bold, c.bold) << c.text;
  }
  // The explicit length of 11 (six characters, the zero, four more) carries the zero into the
  // parser. A plain literal would be cut there before the parser saw it.
  EXPECT_EQ(parse_font_name(std::string_view("8.Helv\0junk", 11))->face, "Helv") << "stops at the terminating zero";
}

TEST_F(FontMetricsTest, DialogCharBoxFollowsTheFont) {
  // Bounds instead of exact pixels let the test hold when the host's font file has slightly
  // different metrics.
  CharBox helv8 = dialog_char_box("8.Helv");
  EXPECT_GE(helv8.ave_char_width, 5);
  EXPECT_LE(helv8.ave_char_width, 8);
  EXPECT_GE(helv8.char_height, 11);
  EXPECT_LE(helv8.char_height, 16);
  CharBox helv12 = dialog_char_box("12.Helv");
  EXPECT_GT(helv12.char_height, helv8.char_height);
  CharBox bad = dialog_char_box("not a font");
  EXPECT_EQ(bad.ave_char_width, helv8.ave_char_width);
  EXPECT_EQ(bad.char_height, helv8.char_height);
}

}  // namespace
}  // namespace os2::gpi::test
