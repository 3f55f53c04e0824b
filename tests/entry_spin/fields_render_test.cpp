// The fields drawn into the memory desktop's screen (written as
// fields.png in the build folder for a person to look at): an entry
// field's margin lies outside its text, so a line is not clipped, and a
// right-justified spin button's digits end just before its arrows.
#include <filesystem>

#include "fields_fixture.h"
#include "gpi/font_cache.h"
#include "screen_pixels.h"

namespace fieldtest {
namespace {

using pmtest::screen_rect;

bool dark(os2::gpi::Rgb c) { return ((c >> 16) & 0xff) + ((c >> 8) & 0xff) + (c & 0xff) < 3 * 0x60; }

// The box around every dark pixel inside r (text and its anti-aliased
// edges; empty when none).
RECTL dark_extent(const os2::gpi::PixelBuffer& image, const RECTL& r) {
  RECTL box{r.xRight, r.yTop, r.xLeft, r.yBottom};
  for (LONG y = r.yBottom; y < r.yTop; ++y)
    for (LONG x = r.xLeft; x < r.xRight; ++x)
      if (dark(image.pixel(x, y))) {
        box.xLeft = std::min(box.xLeft, x), box.xRight = std::max(box.xRight, x + 1);
        box.yBottom = std::min(box.yBottom, y), box.yTop = std::max(box.yTop, y + 1);
      }
  return box;
}

class FieldsRenderTest : public FieldsTest {
 protected:
  os2::gpi::PixelBuffer screen(const char* name) {
    pmtest::pump(hab);
    WinUpdateWindow(dlg);
    std::filesystem::path png = std::filesystem::path(QV_FIELDS_PNG_DIR) / name;
    EXPECT_FALSE(desk().write_screen_image(png)) << png;
    return desk().screen_image();
  }
};

TEST_F(FieldsRenderTest, MarginLiesOutsideTheTextSoALineIsWhole) {
  ASSERT_NE(load(), 0u);
  WinSetDlgItemText(dlg, ID_SUBSTRING, "Mg");
  WinSetFocus(HWND_DESKTOP, item(ID_DELAY));  // no cursor in the field
  auto font = os2::gpi::open_font_by_name("10.Helv");
  ASSERT_TRUE(font);
  const int line = font->metrics().line_height;
  os2::gpi::PixelBuffer image = screen("fields.png");

  RECTL field = screen_rect(item(ID_SUBSTRING));
  EXPECT_GE(field.yTop - field.yBottom, line + 6) << "the window grew by the margin on both sides";
  RECTL inside{field.xLeft + 2, field.yBottom + 2, field.xRight - 2, field.yTop - 2};  // clear of the border
  RECTL text = dark_extent(image, inside);
  ASSERT_LT(text.xLeft, text.xRight) << "the text was drawn";
  EXPECT_GE(text.yTop - text.yBottom, line * 3 / 4) << "from the capital's top to the descender, unclipped";
  EXPECT_GE(text.xLeft, field.xLeft + 3) << "inside the margin";
}

TEST_F(FieldsRenderTest, RightJustifiedDigitsEndNearTheArrows) {
  ASSERT_NE(load(), 0u);
  send(ID_DELAY, SPBM_OVERRIDESETLIMITS, MPFROMLONG(10000), MPFROMLONG(0));
  send(ID_DELAY, SPBM_SETCURRENTVALUE, MPFROMLONG(300));
  os2::gpi::PixelBuffer image = screen("spin.png");

  RECTL spin = screen_rect(item(ID_DELAY));
  RECTL entry = spin;
  entry.xRight -= 20;  // leave the arrows out
  RECTL digits = dark_extent(image, entry);
  ASSERT_LT(digits.xLeft, digits.xRight) << "the value was drawn";
  EXPECT_GE(digits.xRight, entry.xRight - 4) << "the last digit ends by the arrows";
  EXPECT_GT(digits.xLeft, spin.xLeft + (spin.xRight - spin.xLeft) / 3) << "three digits do not start at the left";
  RECTL arrows{spin.xRight - 20, spin.yBottom, spin.xRight, spin.yTop};
  EXPECT_LT(dark_extent(image, arrows).xLeft, spin.xRight) << "the arrows are drawn";
}

}  // namespace
}  // namespace fieldtest
