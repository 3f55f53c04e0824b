// The notebook drawn at the settings window's size: four tabs, status
// texts and a page dialog of a few controls. Writes notebook.png in the
// build folder for a person to look at, and checks that the tab texts,
// the status line and the page's controls left their marks where they
// belong.
#include <filesystem>

#include "desktop/memory_desktop.h"
#include "notebook_fixture.h"

namespace nbtest {
namespace {

using os2::gpi::Rect;

MRESULT EXPENTRY page_proc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  return WinDefDlgProc(hwnd, msg, mp1, mp2);
}

// A rectangle of the notebook as screen pixels.
RECTL on_screen(HWND hwnd, const Rect& r) {
  RECTL out = os2::gpi::to_rectl(r);
  WinMapWindowPoints(hwnd, HWND_DESKTOP, reinterpret_cast<PPOINTL>(&out), 2);
  return out;
}

// Pixels dark enough to be (anti-aliased) text on the light page and tabs.
int dark_pixels(const os2::gpi::PixelBuffer& image, const RECTL& r) {
  int n = 0;
  for (LONG y = r.yBottom; y < r.yTop; ++y)
    for (LONG x = r.xLeft; x < r.xRight; ++x) {
      os2::gpi::Rgb p = image.pixel(x, y);
      n += ((p >> 16 & 0xff) + (p >> 8 & 0xff) + (p & 0xff)) < 3 * 100;
    }
  return n;
}

class NotebookRenderTest : public NotebookTest {
 protected:
  // The client sized as the settings window's (295 x 255 dialog units), the
  // notebook above a row of buttons with a 5-pixel margin.
  void lay_out_as_settings_window() {
    POINTL size{295, 255};
    WinMapDlgPoints(client, &size, 1, TRUE);
    RECTL frame_rect{0, 0, size.x, size.y};
    WinSetWindowPos(frame, 0, 10, 10, size.x + 8, size.y + 30, SWP_MOVE | SWP_SIZE);
    WinQueryWindowRect(client, &frame_rect);
    POINTL button{40, 14};
    WinMapDlgPoints(client, &button, 1, TRUE);
    static const char* const labels[] = {"~Save", "~Reload", "~Clear", "~Help"};
    for (int i = 0; i < 4; ++i)
      WinCreateWindow(client, WC_BUTTON, labels[i], WS_VISIBLE | WS_TABSTOP, 5 + i * (button.x + 5), 5, button.x,
                      button.y, client, HWND_TOP, 800 + i, nullptr, nullptr);
    LONG bottom = button.y + 10;
    WinSetWindowPos(notebook, 0, 5, bottom, frame_rect.xRight - 10, frame_rect.yTop - bottom - 5,
                    SWP_MOVE | SWP_SIZE | SWP_SHOW);
  }
};

TEST_F(NotebookRenderTest, SettingsNotebookDrawsTabsStatusAndPage) {
  lay_out_as_settings_window();
  std::vector<ULONG> ids = add_pages(4);
  HWND page = WinLoadDlg(notebook, notebook, page_proc, 0, DLG_PAGE, nullptr);
  ASSERT_NE(page, 0u);
  send(BKM_SETPAGEWINDOWHWND, MPFROMLONG(ids[0]), MPFROMHWND(page));
  ASSERT_TRUE(turn(ids[0]));
  WinSetFocus(HWND_DESKTOP, notebook);
  pmtest::pump(hab);
  WinUpdateWindow(frame);

  os2::gpi::PixelBuffer screen = desk().screen_image();
  std::filesystem::path png = std::filesystem::path(QV_NOTEBOOK_PNG_DIR) / "notebook.png";
  EXPECT_FALSE(desk().write_screen_image(png)) << png;

  os2::pm::controls::NotebookLayout layout = os2::pm::controls::notebook_layout_of(notebook);
  ASSERT_EQ(layout.tabs.size(), 4u);
  for (size_t i = 0; i < 4; ++i) {
    Rect tab = layout.tabs[i];
    EXPECT_GT(dark_pixels(screen, on_screen(notebook, tab.inset(3))), 30) << "text of tab " << i;
    // A gap between the text (and its focus mark) and the tab's edges: nothing is clipped.
    EXPECT_EQ(dark_pixels(screen, on_screen(notebook, {tab.left + 1, tab.bottom + 3, tab.left + 3, tab.top - 4})), 0)
        << "left side of tab " << i;
    EXPECT_EQ(dark_pixels(screen, on_screen(notebook, {tab.right - 4, tab.bottom + 3, tab.right - 2, tab.top - 4})), 0)
        << "right side of tab " << i;
  }
  EXPECT_GT(dark_pixels(screen, on_screen(notebook, layout.status)), 30) << "Tab 1 of 4";
  EXPECT_EQ(window_rect_in_notebook(page), page_area());
  HWND check = WinWindowFromID(page, ID_PAGE_CHECK);
  RECTL check_rect;
  WinQueryWindowRect(check, &check_rect);
  WinMapWindowPoints(check, HWND_DESKTOP, reinterpret_cast<PPOINTL>(&check_rect), 2);
  EXPECT_GT(dark_pixels(screen, check_rect), 30) << "the page's check box";
}

TEST_F(NotebookRenderTest, StatusTextOnlyForPagesThatShowIt) {
  lay_out_as_settings_window();
  ULONG with = add_pages(1)[0];
  ULONG without = add_pages(1, BKA_MAJOR | BKA_AUTOPAGESIZE)[0];
  RECTL status = on_screen(notebook, os2::pm::controls::notebook_layout_of(notebook).status);
  const struct {
    ULONG page;
    bool shown;
  } rows[] = {{without, false}, {with, true}, {without, false}};
  for (const auto& r : rows) {
    ASSERT_TRUE(turn(r.page));
    pmtest::pump(hab);
    WinUpdateWindow(frame);
    EXPECT_EQ(dark_pixels(desk().screen_image(), status) > 30, r.shown) << "page " << r.page;
  }
}

TEST_F(NotebookRenderTest, NoDrawingWhileUpdatesAreOff) {
  lay_out_as_settings_window();
  std::vector<ULONG> ids = add_pages(2);
  pmtest::pump(hab);
  WinUpdateWindow(frame);
  WinEnableWindowUpdate(notebook, FALSE);
  log().clear();
  send(BKM_SETTABTEXT, MPFROMLONG(ids[1]), MPFROMP("~Changed"));
  ASSERT_TRUE(turn(ids[1]));
  pmtest::pump(hab);
  auto paints = [&] {
    int n = 0;
    for (const auto& e : log().named_entries()) n += e.msg == WM_PAINT && e.hwnd == notebook;
    return n;
  };
  EXPECT_EQ(paints(), 0);
  WinShowWindow(notebook, TRUE);
  pmtest::pump(hab);
  EXPECT_EQ(paints(), 1);
}

}  // namespace
}  // namespace nbtest
