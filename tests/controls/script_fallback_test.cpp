// Titles and items in Chinese, Japanese or Korean show their characters,
// drawn from an installed font that has them, in the title bar and a list
// box alike (the Window List is one): not as the dialog font's boxes.
// Writes cjk_titles.png in the build folder for a person to look at.
#include <filesystem>
#include <functional>

#include "pm_fixture.h"
#include "screen_pixels.h"

namespace controltest {
namespace {

class ScriptFallbackTest : public pmtest::PmTest {
 protected:
  // The pixels of the window's rectangle on the screen.
  std::vector<os2::gpi::Rgb> pixels_of(HWND hwnd) {
    pmtest::pump(hab);
    WinUpdateWindow(hwnd);
    os2::gpi::PixelBuffer screen = desk().screen_image();
    RECTL r = pmtest::screen_rect(hwnd);
    std::vector<os2::gpi::Rgb> out;
    for (LONG y = r.yBottom; y < r.yTop; ++y)
      for (LONG x = r.xLeft; x < r.xRight; ++x) out.push_back(screen.pixel(x, y));
    return out;
  }

  // A title bar showing `text`; what it drew.
  std::vector<os2::gpi::Rgb> title_bar(const char* text, bool keep = false) {
    HWND frame = make_frame(text, FCF_TITLEBAR | FCF_SYSMENU | FCF_DLGBORDER);
    WinSetWindowPos(frame, HWND_TOP, 20, 400, 320, 120, SWP_MOVE | SWP_SIZE | SWP_SHOW);
    auto pixels = pixels_of(WinWindowFromID(frame, FID_TITLEBAR));
    if (keep) return pixels;
    WinDestroyWindow(frame);
    return pixels;
  }
  // A list box whose only item is `text`; what it drew.
  std::vector<os2::gpi::Rgb> list_item(const char* text, bool keep = false) {
    HWND list = WinCreateWindow(HWND_DESKTOP, WC_LISTBOX, "", WS_VISIBLE, 20, 200, 320, 60, 0, HWND_TOP, 5, nullptr,
                                nullptr);
    WinSendMsg(list, LM_INSERTITEM, MPFROMSHORT(LIT_END), MPFROMP(text));
    auto pixels = pixels_of(list);
    if (!keep) WinDestroyWindow(list);
    return pixels;
  }
};

TEST_F(ScriptFallbackTest, TitleBarAndListBoxDrawTheCharactersNotBoxes) {
  using Place = std::function<std::vector<os2::gpi::Rgb>(const char*, bool)>;
  const std::pair<const char*, Place> places[] = {
      {"title bar", [this](const char* t, bool keep) { return title_bar(t, keep); }},
      {"list box", [this](const char* t, bool keep) { return list_item(t, keep); }},
  };
  for (const auto& [name, draw] : places) {
    // U+10FFFD is drawn by no font: the dialog font's box, as CJK was.
    const auto boxes = draw("Notes \U0010FFFD\U0010FFFD \U0010FFFD\U0010FFFD", false);
    for (const char* text : {"Notes 漢字 メモ", "Notes 한국 メモ"}) {
      const auto drawn = draw(text, false);
      EXPECT_NE(drawn, boxes) << name << ": " << text;
    }
  }
  title_bar("東京の写真 — 한글 Notes", true);
  list_item("东京 Window List 항목", true);
  EXPECT_FALSE(desk().write_screen_image(std::filesystem::path(QV_CONTROLS_PNG_DIR) / "cjk_titles.png"));
}

}  // namespace
}  // namespace controltest
