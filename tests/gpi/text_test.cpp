// Text measurement, mnemonics, and text laid out in a rectangle.
#include <gtest/gtest.h>

#include "gpi/font_cache.h"
#include "gpi/text.h"
#include "gpi/text_box.h"
#include "gpi_test_env.h"
#include "pixel_checks.h"
#include "os2.h"

namespace os2::gpi::test {
namespace {

// Measures, lays out and draws text with fonts from the test's own font table, then reads the
// pixels back. y grows upwards and rectangles exclude their right and top edges, so the first line
// of a box sits at its highest y values. Layout is mostly checked with DT_QUERYEXTENT, which
// returns the extent and the consumed characters without touching a canvas. Drawn tests start from
// plain paper, so whatever differs from it was put there by the call.
constexpr Rgb kInk = 0;

using TextTest = FontEnvironment;

TEST_F(TextTest, WidthsGrowWithTextAndSize) {
  int previous = 0;
  for (int decipoints : kNominalSizes) {
    auto font = open_font("Helv", decipoints);
    const int width = text_width(*font, "Window List");
    EXPECT_GT(width, previous) << decipoints;
    EXPECT_LT(text_width(*font, "Window"), width);
    previous = width;
  }
  auto font = open_font("Helv", 90);
  EXPECT_EQ(text_width(*font, ""), 0);
  // With mnemonics on, a single tilde is a marker and takes no room, and a doubled one counts as
  // one literal tilde.
  EXPECT_EQ(text_width(*font, "~Save", Mnemonic::Underline), text_width(*font, "Save"));
  EXPECT_EQ(text_width(*font, "a~~b", Mnemonic::Underline), text_width(*font, "a~b"));
  EXPECT_GT(text_width(*font, "~Save"), text_width(*font, "Save")) << "a literal tilde takes room";
}

TEST_F(TextTest, TheMnemonicUnderlinesTheMarkedCharacterOnly) {
  auto font = open_font("Helv", 100);
  struct Case {
    const char* text;
    const char* before;  // the text in front of the underlined character
    const char* marked;
  };
  // In "a~~b~c~d" the pair becomes a literal tilde, the next tilde marks c, and the one before d
  // doesn't move the mark. The text in front is measured without mnemonics, so the tilde in "a~b"
  // counts there too.
  for (Case c : {Case{"~Save", "", "S"}, Case{"Re~load", "Re", "l"}, Case{"a~~b~c~d", "a~b", "c"}}) {
    TextLine line = lay_out_text(*font, c.text, Mnemonic::Underline);
    EXPECT_EQ(line.mnemonic_left, text_width(*font, c.before)) << c.text;
    EXPECT_EQ(line.mnemonic_right - line.mnemonic_left, text_width(*font, c.marked)) << c.text;
  }
  // Without a marked character the left edge is -1. A tilde at the very end has nothing to mark
  // and gives the same.
  EXPECT_EQ(lay_out_text(*font, "Clear", Mnemonic::Underline).mnemonic_left, -1);
  EXPECT_EQ(lay_out_text(*font, "trailing~", Mnemonic::Underline).mnemonic_left, -1);

  // Drawn: a solid rule below the baseline under the marked character.
  PixelBuffer buffer(80, 30, kPaper);
  Canvas canvas(buffer);
  draw_text(canvas, *font, {5, 10}, "Re~load", kInk, {Mnemonic::Underline});
  TextLine line = lay_out_text(*font, "Re~load", Mnemonic::Underline);
  int rule_row = -1;
  // The baseline is at y = 10, so the search runs from row 9 down to 10 - descender and stops at
  // the first solid row. With a descender of 3 it looks at rows 9, 8 and 7.
  for (int y = 9; y > 10 - font->metrics().descender - 1 && rule_row < 0; --y) {
    bool solid = true;
    for (int x = 5 + line.mnemonic_left; x < 5 + line.mnemonic_right; ++x) solid &= buffer.pixel(x, y) == kInk;
    if (solid) rule_row = y;
  }
  ASSERT_GE(rule_row, 0) << "no underline below the baseline";
  EXPECT_EQ(buffer.pixel(5, rule_row), kPaper) << "'R' is not underlined";
}

TEST_F(TextTest, TextIsAntiAliasedAndStaysInItsBox) {
  auto font = open_font("Helv", 120);
  PixelBuffer buffer(200, 40, kPaper);
  Canvas canvas(buffer);
  const Rect box{10, 5, 60, 35};
  draw_text_box(&canvas, *font, "A rather long label that overflows", box, kInk, kPaper, DT_LEFT | DT_VCENTER);
  Rect inked = inked_area(buffer);
  // Intersecting with the box changes nothing only if the ink already lies inside it.
  EXPECT_EQ(inked.intersected(box), inked) << "clipped to its rectangle";
  // The right edge is exclusive, so equality with 60 means that column 59 has ink: the text is cut
  // at the box and not at an earlier whole character.
  EXPECT_EQ(inked.right, box.right) << "runs to the edge";
  bool grey = false;
  for (Rgb p : buffer.pixels()) grey |= p != kPaper && p != kInk;
  EXPECT_TRUE(grey) << "edges are blended";
}

TEST_F(TextTest, AlignmentPlacesTheLineInTheBox) {
  auto font = open_font("Helv", 100);
  const FontMetrics& m = font->metrics();
  const Rect box{0, 0, 200, 60};
  const int width = text_width(*font, "Help");
  struct Case {
    uint32_t flags;
    Rect expected;
  };
  const Case cases[] = {
      {DT_LEFT | DT_TOP, {0, 60 - m.line_height, width, 60}},
      {DT_RIGHT | DT_BOTTOM, {200 - width, 0, 200, m.line_height}},
      {DT_CENTER | DT_VCENTER, {(200 - width) / 2, (60 - m.line_height) / 2, (200 - width) / 2 + width,
                                (60 - m.line_height) / 2 + m.line_height}},
  };
  for (const Case& c : cases) {
    // No canvas is passed, which works here because DT_QUERYEXTENT asks for measurements alone.
    TextBoxResult r = draw_text_box(nullptr, *font, "Help", box, kInk, kPaper, c.flags | DT_QUERYEXTENT);
    EXPECT_EQ(r.extent, c.expected) << std::hex << c.flags;
    EXPECT_EQ(r.consumed, 4);
  }
}

TEST_F(TextTest, WordBreakDrawsTheWordsThatFitAndTellsWhereToGoOn) {
  auto font = open_font("Helv", 100);
  const std::string text = "one two three\nfour";
  // Two spare pixels let "one two" fit without being wide enough for the next word.
  const int box_width = text_width(*font, "one two") + 2;
  const Rect box{0, 0, box_width, 100};
  struct Step {
    const char* rest;
    int consumed;
  };
  // Each line's count includes the blanks and the line break after it.
  const Step steps[] = {{"one two three\nfour", 8}, {"three\nfour", 6}, {"four", 4}, {"\n\nx", 1}};
  for (const Step& s : steps) {
    TextBoxResult r = draw_text_box(nullptr, *font, s.rest, box, kInk, kPaper, DT_WORDBREAK | DT_QUERYEXTENT);
    EXPECT_EQ(r.consumed, s.consumed) << s.rest;
    EXPECT_LE(r.extent.width(), box_width) << s.rest;
  }
  // A word wider than the box is still drawn, so the caller moves on.
  TextBoxResult narrow = draw_text_box(nullptr, *font, "Objects page", {0, 0, 3, 20}, kInk, kPaper,
                                       DT_WORDBREAK | DT_QUERYEXTENT);
  // "Objects" and the blank after it make 8. Returning 0 for a word that doesn't fit would leave a
  // calling loop stuck.
  EXPECT_EQ(narrow.consumed, 8);
  // Without word breaks the line ends at the first line break.
  EXPECT_EQ(draw_text_box(nullptr, *font, "ab\ncd", box, kInk, kPaper, DT_QUERYEXTENT).consumed, 3);
}

TEST_F(TextTest, EraseRectFillsTheBoxWithTheBackground) {
  auto font = open_font("Helv", 80);
  PixelBuffer buffer(60, 20, kPaper);
  Canvas canvas(buffer);
  const Rgb back = rgb(0xcc, 0xcc, 0xcc);
  // Empty text still erases the whole rectangle. The grey differs from the paper, so inked_area()
  // reports the erased box as ink.
  draw_text_box(&canvas, *font, "", {5, 5, 20, 15}, kInk, back, DT_ERASERECT);
  EXPECT_EQ(inked_area(buffer), (Rect{5, 5, 20, 15}));
  EXPECT_EQ(buffer.pixel(10, 10), back);
  draw_text_box(&canvas, *font, "x", {30, 5, 50, 15}, kInk, back, DT_ERASERECT | DT_QUERYEXTENT);
  EXPECT_EQ(buffer.pixel(40, 10), kPaper) << "a query draws nothing";
}

}  // namespace
}  // namespace os2::gpi::test
