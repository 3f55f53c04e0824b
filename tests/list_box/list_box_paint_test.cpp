// What the list box draws: the selection highlight, the scroll bar only
// when the items overflow, the focus mark also when the box is empty, one
// paint per WinEnableWindowUpdate bracket.
// Writes list_box.png in the build folder for a person to look at.
#include <filesystem>

#include "gpi/color.h"
#include "list_box_fixture.h"
#include "screen_pixels.h"

namespace listboxtest {
namespace {

using pmtest::screen_rect;

// What the box drew is judged by counting screen pixels of one system colour inside its rectangle,
// and how often it drew by counting WM_PAINT entries in the log. Both are meaningful only after
// pumping, since painting waits for the queue. The pixel limits are loose because text edges blend
// colours.
int count_pixels(HWND hwnd, LONG color) {
  os2::gpi::PixelBuffer screen = os2::desktop::memory_desktop()->screen_image();
  os2::gpi::Rgb rgb = *os2::gpi::color_from_index(color);
  RECTL r = screen_rect(hwnd);
  int n = 0;
  for (LONG y = r.yBottom; y < r.yTop; ++y)
    for (LONG x = r.xLeft; x < r.xRight; ++x) n += screen.pixel(x, y) == rgb;
  return n;
}

int paints_of(HWND hwnd) {
  int n = 0;
  for (const auto& e : pmtest::MessageLog::instance().entries()) n += e.hwnd == hwnd && e.msg == WM_PAINT;
  return n;
}

TEST_F(ListBoxTest, DrawsSelectionAndScrollBar) {
  make_list();
  fill({"alpha", "bravo", "charlie"});
  pmtest::pump(hab);
  EXPECT_LT(count_pixels(list, SYSCLR_SCROLLBAR), 20) << "no bar (text edges may share its colour)";
  EXPECT_EQ(count_pixels(list, SYSCLR_HILITEBACKGROUND), 0);
  // Seven items no longer fit in five rows, so the bar must appear.
  for (const char* t : {"delta", "echo", "foxtrot", "golf"}) insert(t);
  send(LM_SELECTITEM, MPFROMSHORT(1), MPFROMLONG(TRUE));
  WinSetFocus(HWND_DESKTOP, list);
  pmtest::pump(hab);
  EXPECT_GT(count_pixels(list, SYSCLR_SCROLLBAR), 100);
  EXPECT_GT(count_pixels(list, SYSCLR_HILITEBACKGROUND), 1000) << "the selected row";
  EXPECT_GT(count_pixels(list, SYSCLR_WINDOWTEXT), 50) << "item texts";
  // The picture is taken while highlight and scroll bar are both showing, before the list is
  // disabled.
  EXPECT_FALSE(desk().write_screen_image(std::filesystem::path(QV_LIST_BOX_PNG_DIR) / "list_box.png"));
  WinEnableWindow(list, FALSE);
  pmtest::pump(hab);
  EXPECT_LT(count_pixels(list, SYSCLR_WINDOWTEXT), 10) << "greyed when disabled";
}

// The pixels of the list box on the screen that differ between two shots.
int changed_pixels(HWND hwnd, const os2::gpi::PixelBuffer& before, const os2::gpi::PixelBuffer& after) {
  RECTL r = screen_rect(hwnd);
  int n = 0;
  for (LONG y = r.yBottom; y < r.yTop; ++y)
    for (LONG x = r.xLeft; x < r.xRight; ++x) n += before.pixel(x, y) != after.pixel(x, y);
  return n;
}

TEST_F(ListBoxTest, TheFocusShowsInAnEmptyBoxToo) {
  make_list();
  WinSetFocus(HWND_DESKTOP, client);
  pmtest::pump(hab);
  os2::gpi::PixelBuffer without = desk().screen_image();
  WinSetFocus(HWND_DESKTOP, list);
  pmtest::pump(hab);
  os2::gpi::PixelBuffer with = desk().screen_image();
  EXPECT_GT(changed_pixels(list, without, with), 60) << "a mark round the first row";
  WinSetFocus(HWND_DESKTOP, client);
  pmtest::pump(hab);
  EXPECT_EQ(changed_pixels(list, without, desk().screen_image()), 0) << "and it goes with the focus";
}

TEST_F(ListBoxTest, PaintsOncePerUpdateBracket) {
  make_list();
  // The first paint must be over before the log is cleared, or it would be counted below.
  pmtest::pump(hab);
  log().clear();
  WinEnableWindowUpdate(list, FALSE);
  for (int i = 0; i < 10; ++i) insert("item");
  send(LM_SELECTITEM, MPFROMSHORT(3), MPFROMLONG(TRUE));
  pmtest::pump(hab);
  EXPECT_EQ(paints_of(list), 0) << "nothing drawn while updates are off";
  // Showing the window turns updates on again, and the ten insertions and the selection end up in
  // a single paint.
  WinShowWindow(list, TRUE);
  pmtest::pump(hab);
  EXPECT_EQ(paints_of(list), 1);
}

}  // namespace
}  // namespace listboxtest
