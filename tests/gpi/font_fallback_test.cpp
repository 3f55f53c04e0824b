// Characters the dialog font lacks (Chinese, Japanese, Korean) are drawn
// by an installed font that has them, at the same size, instead of as the
// dialog font's missing-glyph boxes.
#include <gtest/gtest.h>

#include "gpi/font_cache.h"
#include "gpi/text.h"
#include "gpi/utf8.h"
#include "gpi_test_env.h"
#include "pixel_checks.h"

namespace os2::gpi::test {
namespace {

using FontFallbackTest = FontEnvironment;

// A private-use code point of plane 16: no installed font draws it.
constexpr char32_t kNobodysCharacter = 0x10FFFD;

TEST_F(FontFallbackTest, EachScriptIsDrawnFromAFontThatHasIt) {
  for (const char* face : {"Helv", "Helv Bold"}) {
    auto font = open_font(face, 90);
    ASSERT_NE(font, nullptr);
    const Glyph& box = font->glyph(kNobodysCharacter);
    const int em = font->metrics().em_height;
    for (const char* text : {"漢字", "かな", "한글"}) {
      for (char32_t c : decode_utf8(text)) {
        ASSERT_FALSE(font->has_glyph(c)) << "the dialog font itself has " << text;
        const Glyph& glyph = font->glyph(c);
        EXPECT_NE(glyph.coverage, box.coverage) << face << ": " << text << " drawn as boxes";
        // Ideographs and syllables take a full em; the box is narrower.
        EXPECT_GE(glyph.advance, em * 64 * 8 / 10) << face << ": " << text;
        EXPECT_EQ(&font->glyph(c), &glyph) << "kept once found";
      }
    }
    EXPECT_TRUE(font->has_glyph(U'W'));
  }
}

TEST_F(FontFallbackTest, MixedTitleDrawsEveryCharacterAndNobodysStaysABox) {
  auto font = open_font("Helv", 90);
  const int em = font->metrics().em_height;
  // The Latin part keeps the dialog font's own widths.
  const int latin = text_width(*font, "Notes ");
  EXPECT_GE(text_width(*font, "Notes 東京"), latin + 2 * em * 8 / 10);

  PixelBuffer buffer(120, 24, kPaper);
  Canvas canvas(buffer);
  draw_text(canvas, *font, {2, 8}, "東京", 0);
  const int cjk_ink = count_ink(buffer);
  PixelBuffer boxes(120, 24, kPaper);
  Canvas box_canvas(boxes);
  draw_text(box_canvas, *font, {2, 8}, "\U0010FFFD\U0010FFFD", 0);
  EXPECT_GT(count_ink(boxes), 0) << "a character nobody has still shows as a box";
  EXPECT_NE(buffer.pixels(), boxes.pixels());
  EXPECT_GT(cjk_ink, 20);
}

// CJK fonts come as collections of faces in one file; each face found
// opens as itself, not as the file's first face.
TEST_F(FontFallbackTest, AFaceOfACollectionOpensAsItself) {
  for (const char* family : {"WenQuanYi Micro Hei", "WenQuanYi Micro Hei Mono"}) {
    auto host = locate_font(family, FamilyMatch::Exact);
    ASSERT_TRUE(host) << family << " is installed with the tests' packages";
    auto font = open_font_file(*host, 90);
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->family(), family);
  }
}

}  // namespace
}  // namespace os2::gpi::test
