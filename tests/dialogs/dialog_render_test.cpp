// Renders the test dialog into the memory desktop's screen and writes it
// as dialog.png in the build folder, for a person to look at; checks that
// each kind of control left its marks inside its own rectangle.
#include <cstdlib>
#include <filesystem>

#include "desktop/memory_desktop.h"
#include "dialog_fixture.h"
#include "gpi/color.h"
#include "screen_pixels.h"

namespace dialogtest {
namespace {

using pmtest::count_pixels;
using pmtest::screen_rect;

TEST_F(DialogTest, EveryControlPaintsItself) {
  ASSERT_NE(load(), 0u);
  WinSendDlgItemMsg(dlg, ID_RADIO_BOTTOM, BM_SETCHECK, MPFROMSHORT(1), nullptr);
  WinSendDlgItemMsg(dlg, ID_CHECK_ENABLED, BM_SETCHECK, MPFROMSHORT(1), nullptr);
  pmtest::pump(hab);
  WinUpdateWindow(dlg);
  os2::gpi::PixelBuffer screen = desk().screen_image();
  std::filesystem::path png = std::filesystem::path(QV_DIALOG_PNG_DIR) / "dialog.png";
  EXPECT_FALSE(desk().write_screen_image(png)) << png;

  const os2::gpi::Rgb text = *os2::gpi::color_from_index(SYSCLR_WINDOWTEXT);
  for (ULONG id : {ID_RADIO_TOP, ID_CHECK_SOUND, ID_NOTE, DID_OK, DID_CANCEL, ID_HELP})
    EXPECT_GT(count_pixels(screen, screen_rect(item(id)), text), 10) << "text of " << id;
  EXPECT_GT(count_pixels(screen, screen_rect(item(ID_PICTURE)), os2::gpi::rgb(0xF0, 0xD0, 0x20)), 50) << "the icon";
}

// A font taller than its static's box still shows its first line, clipped,
// rather than nothing at all.
TEST_F(DialogTest, StaticTextInATallFontShowsClipped) {
  ASSERT_NE(load(), 0u);
  static const char kFont[] = "24.Helv";
  WinSetPresParam(item(ID_NOTE), PP_FONTNAMESIZE, sizeof kFont, const_cast<char*>(kFont));
  pmtest::pump(hab);
  WinUpdateWindow(dlg);
  const os2::gpi::Rgb text = *os2::gpi::color_from_index(SYSCLR_WINDOWTEXT);
  EXPECT_GT(count_pixels(desk().screen_image(), screen_rect(item(ID_NOTE)), text), 10);
}

TEST_F(DialogTest, ScreenshotSettingWritesThePictureWhenAWindowCloses) {
  std::filesystem::path png = std::filesystem::path(QV_DIALOG_PNG_DIR) / "closing.png";
  std::filesystem::remove(png);
  ASSERT_NE(load(), 0u);
  WinUpdateWindow(dlg);
  setenv("OS2_SCREENSHOT", png.c_str(), 1);
  WinDestroyWindow(dlg);
  unsetenv("OS2_SCREENSHOT");
  dlg = 0;
  ASSERT_TRUE(std::filesystem::exists(png));
  EXPECT_GT(std::filesystem::file_size(png), 1000u);
}

}  // namespace
}  // namespace dialogtest
