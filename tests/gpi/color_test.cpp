// Colour indices and system colours.
#include <gtest/gtest.h>

#include <set>

#include "gpi/color.h"
#include "os2.h"

namespace os2::gpi::test {
namespace {

// Checks how a colour index turns into an RGB value and how two colours mix by an 8-bit coverage.
// The lookup returns an optional, so a named index must hold a value while an unnamed one comes
// back empty. Both tests call plain functions and share no state, so they need neither the font
// fixture nor a presentation space.
TEST(ColorTest, EveryIndexTheLayerNamesHasAColour) {
  const int32_t named[] = {
      CLR_DEFAULT, CLR_WHITE, CLR_BLACK, CLR_BACKGROUND, CLR_BLUE, CLR_RED, CLR_PINK, CLR_GREEN, CLR_CYAN,
      CLR_YELLOW, CLR_NEUTRAL, CLR_DARKGRAY, CLR_DARKBLUE, CLR_DARKRED, CLR_DARKPINK, CLR_DARKGREEN,
      CLR_DARKCYAN, CLR_BROWN, CLR_PALEGRAY, SYSCLR_FIELDBACKGROUND, SYSCLR_WINDOW, SYSCLR_WINDOWTEXT,
      SYSCLR_BUTTONMIDDLE, SYSCLR_DIALOGBACKGROUND, SYSCLR_BUTTONLIGHT, SYSCLR_BUTTONDARK, SYSCLR_BUTTONDEFAULT,
      SYSCLR_HILITEBACKGROUND, SYSCLR_HILITEFOREGROUND, SYSCLR_MENU, SYSCLR_MENUTEXT, SYSCLR_MENUHILITEBGND,
      SYSCLR_MENUHILITE, SYSCLR_WINDOWFRAME, SYSCLR_ACTIVETITLE, SYSCLR_INACTIVETITLE, SYSCLR_ACTIVETITLETEXT,
      SYSCLR_INACTIVETITLETEXT, SYSCLR_ACTIVEBORDER, SYSCLR_INACTIVEBORDER, SYSCLR_BACKGROUND, SYSCLR_SHADOW,
      SYSCLR_SCROLLBAR, SYSCLR_ENTRYFIELD, SYSCLR_DISABLEDTEXT, SYSCLR_OUTPUTTEXT, SYSCLR_PAGEBACKGROUND,
      SYSCLR_HELPBACKGROUND, SYSCLR_HELPTEXT, SYSCLR_ICONTEXT,
  };
  std::set<int32_t> seen;
  for (int32_t index : named) {
    EXPECT_TRUE(color_from_index(index).has_value()) << index;
    // insert() gives false in second when the value is already in the set, so two constants with
    // the same number fail here even though both have a colour.
    EXPECT_TRUE(seen.insert(index).second) << "two names share index " << index;
  }
  EXPECT_EQ(color_from_index(CLR_WHITE), rgb(0xff, 0xff, 0xff));
  EXPECT_EQ(color_from_index(CLR_BACKGROUND), rgb(0xff, 0xff, 0xff));
  EXPECT_EQ(color_from_index(CLR_NEUTRAL), 0u);
  EXPECT_EQ(color_from_index(CLR_DEFAULT), 0u);
  EXPECT_NE(color_from_index(SYSCLR_HILITEBACKGROUND), color_from_index(SYSCLR_HILITEFOREGROUND));
  EXPECT_FALSE(color_from_index(16).has_value());
  EXPECT_FALSE(color_from_index(-1000).has_value());
}

TEST(ColorTest, BlendMixesByCoverage) {
  const Rgb white = rgb(0xff, 0xff, 0xff), ink = rgb(0x20, 0x40, 0x60);
  EXPECT_EQ(blend(white, ink, 0), white);
  EXPECT_EQ(blend(white, ink, 255), ink);
  // Going from 0 to 255 at coverage 128 gives 255 * 128 / 255 = 128, or 0x80. Dividing by 256 and
  // truncating would give 127 and fail.
  EXPECT_EQ(blend(0, white, 128), rgb(0x80, 0x80, 0x80));
}

}  // namespace
}  // namespace os2::gpi::test
