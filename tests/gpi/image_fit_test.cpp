// Icons shrunk to fit a smaller place: proportions kept, colours kept,
// transparency not turned into dark fringes.
#include <gtest/gtest.h>

#include "gpi/argb_image.h"

namespace {

using os2::gpi::ArgbImage;

// Shrinks small solid images with fit_within and checks the resulting size and colour. Pixels are
// 0xAARRGGBB, stored row by row, and filled() supplies width * height of them so that the image is
// consistent. An empty image or a box without width gives an invalid result.
ArgbImage filled(int w, int h, uint32_t argb) { return {w, h, std::vector<uint32_t>(static_cast<size_t>(w) * h, argb)}; }

TEST(FitWithin, KeepsProportionsAndLeavesSmallImagesAlone) {
  struct Case {
    int w, h, box_w, box_h, want_w, want_h;
  } cases[] = {
      {32, 32, 18, 18, 18, 18}, {16, 16, 18, 18, 16, 16}, {40, 20, 20, 20, 20, 10},
      {20, 40, 20, 20, 10, 20}, {32, 32, 1, 1, 1, 1},
  };
  // The tighter side sets the scale: 40x20 in 20x20 is halved to 20x10. A 16x16 image in 18x18 is
  // not enlarged.
  for (const Case& c : cases) {
    ArgbImage out = os2::gpi::fit_within(filled(c.w, c.h, 0xffff0000), c.box_w, c.box_h);
    EXPECT_EQ(out.width, c.want_w) << c.w << "x" << c.h << " in " << c.box_w << "x" << c.box_h;
    EXPECT_EQ(out.height, c.want_h) << c.w << "x" << c.h << " in " << c.box_w << "x" << c.box_h;
    EXPECT_TRUE(out.valid());
  }
  EXPECT_FALSE(os2::gpi::fit_within(ArgbImage{}, 10, 10).valid());
  EXPECT_FALSE(os2::gpi::fit_within(filled(4, 4, 0xffffffff), 0, 10).valid());
}

TEST(FitWithin, TransparentNeighboursDoNotDarkenTheColour) {
  ArgbImage image = filled(2, 2, 0);  // left column opaque red, right column transparent
  image.pixels[0] = image.pixels[2] = 0xffff0000;
  ArgbImage out = os2::gpi::fit_within(image, 1, 1);
  ASSERT_TRUE(out.valid());
  EXPECT_EQ(out.pixels[0] & 0x00ffffff, 0xff0000u) << "the colour stays pure red";
  // Alpha averages to (255 + 0 + 255 + 0) / 4 = 127.5, cut to 0x7f. Red is weighted by alpha and
  // stays 0xff, where a plain average would halve it.
  EXPECT_EQ(out.pixels[0] >> 24, 0x7fu) << "half covered";
}

}  // namespace
