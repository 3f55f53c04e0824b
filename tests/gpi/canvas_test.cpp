// The rasteriser: fills, lines and marks land on the right pixels and never
// outside the clip.
#include <gtest/gtest.h>

#include "gpi/canvas.h"
#include "pixel_checks.h"

namespace os2::gpi::test {
namespace {

// The ink must differ from kPaper, as the checks find drawn pixels by their difference from the
// paper.
constexpr Rgb kInk = rgb(0x12, 0x34, 0x56);

TEST(CanvasTest, FillsAreClippedToTheClipAndTheBuffer) {
  struct Case {
    const char* what;
    Point origin;
    Rect clip;  // in buffer coordinates
    Rect fill;  // relative to the origin
    Rect expected;
  };
  // Right and top edges are exclusive, so {2, 3, 5, 7} is 3 by 4 pixels. In "origin and clip" the
  // fill moves to {9, 4, 15, 10}, and the clip, which doesn't move with the origin, leaves {10, 5,
  // 12, 6}, two pixels.
  const Case cases[] = {
      {"inside", {0, 0}, {0, 0, 20, 10}, {2, 3, 5, 7}, {2, 3, 5, 7}},
      {"right and top edges excluded", {0, 0}, {0, 0, 20, 10}, {0, 0, 1, 1}, {0, 0, 1, 1}},
      {"past the buffer", {0, 0}, {0, 0, 20, 10}, {-5, -5, 50, 50}, {0, 0, 20, 10}},
      {"narrowed clip", {0, 0}, {4, 2, 8, 6}, {0, 0, 20, 10}, {4, 2, 8, 6}},
      {"moved origin", {10, 5}, {0, 0, 20, 10}, {0, 0, 3, 2}, {10, 5, 13, 7}},
      {"origin and clip", {10, 5}, {10, 5, 12, 6}, {-1, -1, 5, 5}, {10, 5, 12, 6}},
      {"empty fill", {0, 0}, {0, 0, 20, 10}, {5, 5, 5, 9}, {}},
      {"inverted fill", {0, 0}, {0, 0, 20, 10}, {6, 6, 2, 2}, {}},
      {"outside the clip", {0, 0}, {0, 0, 4, 4}, {5, 5, 9, 9}, {}},
  };
  for (const Case& c : cases) {
    PixelBuffer buffer(20, 10, kPaper);
    Canvas canvas(buffer, c.origin, c.clip);
    canvas.fill_rect(c.fill, kInk);
    EXPECT_EQ(inked_area(buffer), c.expected) << c.what;
    // The bounding box alone would miss holes; a count equal to its area shows that the fill is
    // solid.
    EXPECT_EQ(count_ink(buffer), c.expected.empty() ? 0 : c.expected.width() * c.expected.height()) << c.what;
  }
}

TEST(CanvasTest, TheBottomRowIsRowZero) {
  PixelBuffer buffer(4, 3, kPaper);
  Canvas(buffer).fill_rect({0, 0, 4, 1}, kInk);
  // Index 2 * 4 is the first pixel of the third stored row, which is the bottom one in a buffer 3
  // rows high.
  EXPECT_EQ(buffer.pixels()[2 * 4], kInk) << "stored top row first";
  EXPECT_EQ(buffer.pixels()[0], kPaper);
}

TEST(CanvasTest, LinesIncludeBothEndsAndStayInsideTheClip) {
  struct Case {
    const char* what;
    Point from, to;
    Rect clip;
    std::vector<Point> inked;
    int count;
  };
  // A line inks one pixel for each step along its longer axis: "steep" covers rows 0 to 4, so 5.
  // The clipped diagonal keeps (2,2), (3,3) and (4,4), as 5 is already outside the clip.
  const Case cases[] = {
      {"horizontal", {1, 1}, {4, 1}, {0, 0, 10, 10}, {{1, 1}, {4, 1}}, 4},
      {"vertical backwards", {2, 5}, {2, 3}, {0, 0, 10, 10}, {{2, 3}, {2, 5}}, 3},
      {"diagonal", {0, 0}, {3, 3}, {0, 0, 10, 10}, {{0, 0}, {1, 1}, {2, 2}, {3, 3}}, 4},
      {"steep", {5, 0}, {6, 4}, {0, 0, 10, 10}, {{5, 0}, {6, 4}}, 5},
      {"clipped diagonal", {-3, -3}, {12, 12}, {2, 2, 5, 5}, {{2, 2}, {4, 4}}, 3},
      {"single point", {7, 7}, {7, 7}, {0, 0, 10, 10}, {{7, 7}}, 1},
  };
  for (const Case& c : cases) {
    PixelBuffer buffer(10, 10, kPaper);
    Canvas canvas(buffer, {0, 0}, c.clip);
    canvas.draw_line(c.from, c.to, kInk);
    for (Point p : c.inked) EXPECT_EQ(buffer.pixel(p.x, p.y), kInk) << c.what << " at " << p.x << "," << p.y;
    EXPECT_EQ(count_ink(buffer), c.count) << c.what;
    Rect inked = inked_area(buffer);
    // Cutting the inked area to the clip must change nothing, or some pixel was drawn outside it.
    EXPECT_EQ(inked.intersected(c.clip), inked) << c.what;
  }
}

TEST(CanvasTest, OutlinesAndBevelsLieJustInsideTheRectangle) {
  PixelBuffer buffer(10, 10, kPaper);
  Canvas canvas(buffer);
  canvas.draw_rect_outline({2, 2, 8, 7}, kInk);
  EXPECT_EQ(inked_area(buffer), (Rect{2, 2, 8, 7}));
  // The rectangle is 6 wide and 5 high: two full rows of 6, plus two sides of the 3 rows between,
  // so that no corner counts twice.
  EXPECT_EQ(count_ink(buffer), 2 * 6 + 2 * 3);

  const Rgb light = rgb(0xee, 0xee, 0xee), dark = rgb(0x44, 0x44, 0x44);
  canvas.draw_bevel({0, 0, 10, 10}, light, dark, 2);
  EXPECT_EQ(buffer.pixel(0, 9), light) << "top left";
  EXPECT_EQ(buffer.pixel(1, 5), light) << "left, second ring";
  EXPECT_EQ(buffer.pixel(9, 0), dark) << "bottom right";
  EXPECT_EQ(buffer.pixel(8, 5), dark) << "right, second ring";
  // A bevel 2 thick takes columns 0 and 1, so column 2 still shows the left side of the outline
  // drawn earlier.
  EXPECT_EQ(buffer.pixel(2, 5), kInk) << "inside the bevel, untouched";
}

TEST(CanvasTest, FocusAndSelectionMarksUndoThemselves) {
  PixelBuffer buffer(12, 9, kPaper);
  Canvas canvas(buffer);
  canvas.fill_rect({3, 3, 6, 6}, kInk);
  // A copy of the pixels, which later drawing on the canvas doesn't reach.
  const PixelBuffer before = buffer;
  struct Mark {
    const char* what;
    void (Canvas::*draw)(const Rect&);
    Rect rect;
  };
  // The thin rectangle is one row high, so its top and bottom edges are the same row. Drawing that
  // row twice in one call would cancel the mark, which the first check in the loop would catch.
  for (const Mark& m : {Mark{"focus", &Canvas::draw_focus_rect, {1, 1, 11, 8}},
                        Mark{"thin focus", &Canvas::draw_focus_rect, {0, 4, 12, 5}},
                        Mark{"selection", &Canvas::invert_rect, {2, 2, 7, 7}}}) {
    (canvas.*m.draw)(m.rect);
    EXPECT_NE(buffer.pixels(), before.pixels()) << m.what;
    EXPECT_EQ(inked_area(buffer).intersected(m.rect).empty(), false) << m.what;
    (canvas.*m.draw)(m.rect);
    EXPECT_EQ(buffer.pixels(), before.pixels()) << m.what << " drawn twice";
  }
  // The pairs above left the buffer as it was, so this mark is drawn on the original picture.
  canvas.draw_focus_rect({1, 1, 11, 8});
  EXPECT_NE(buffer.pixel(1, 1), kPaper) << "dotted from the corner";
  EXPECT_EQ(buffer.pixel(2, 1), kPaper);
  EXPECT_EQ(buffer.pixel(5, 5), kInk) << "the inside is left alone";
}

TEST(CanvasTest, ImagesBlendByAlphaWithTheirTopRowUppermost) {
  PixelBuffer buffer(4, 4, kPaper);
  // The clip ends below row 3, which leaves the buffer's top row out of reach.
  Canvas canvas(buffer, {0, 0}, {0, 0, 4, 3});
  ArgbImage image{2, 2, {0xff000000, 0x00000000,    // top row: opaque black, transparent
                         0x80ff0000, 0xff00ff00}};  // bottom row: half red, opaque green
  // The point is the image's bottom left corner: its bottom row lands on row 1 and its top row on
  // row 2.
  canvas.draw_image({1, 1}, image);
  EXPECT_EQ(buffer.pixel(1, 2), 0u);
  EXPECT_EQ(buffer.pixel(2, 2), kPaper);
  // Alpha 0x80 is 128 of 255, so 127/255 of the paper shows through: green and blue come to 0x7f
  // over a paper value of 0xff, while red stays full.
  EXPECT_EQ(buffer.pixel(1, 1), rgb(0xff, 0x7f, 0x7f));
  EXPECT_EQ(buffer.pixel(2, 1), rgb(0, 0xff, 0));
  canvas.draw_image({2, 2}, image);
  EXPECT_EQ(buffer.pixel(2, 3), kPaper) << "clipped away";
  // 2 by 2 needs four pixels and only three are given.
  canvas.draw_image({0, 0}, ArgbImage{2, 2, {1, 2, 3}});  // malformed: ignored
  EXPECT_EQ(buffer.pixel(0, 0), kPaper);
}

TEST(CanvasTest, CopiesFromAnotherBufferAreClipped) {
  PixelBuffer source(3, 3, kInk);
  // One odd corner pixel shows which way round the copy lands.
  source.set_pixel(0, 0, 0);
  PixelBuffer buffer(5, 5, kPaper);
  Canvas canvas(buffer, {1, 1}, {0, 0, 4, 4});
  canvas.copy_from(source, {0, 0, 3, 3}, {1, 1});
  EXPECT_EQ(buffer.pixel(2, 2), 0u) << "source corner lands at origin + point";
  EXPECT_EQ(buffer.pixel(3, 3), kInk);
  EXPECT_EQ(buffer.pixel(4, 4), kPaper) << "outside the clip";
  // The 3 by 3 copy would cover columns and rows 2 to 4, but the clip ends before 4, leaving 2 by
  // 2. The corner of value 0 counts as ink too.
  EXPECT_EQ(count_ink(buffer), 4);
}

}  // namespace
}  // namespace os2::gpi::test
