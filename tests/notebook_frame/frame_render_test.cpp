// Renders the main window on each of its four pages, and the help window
// on each panel. With QV_FRAME_PNG_DIR set, each picture is written there
// (frame_<page>.png, help_<panel>.png) for a person to look at; every run
// checks that the controls and panels painted something inside their own
// rectangles.
#include <cstdlib>
#include <filesystem>

#include "frame_fixture.h"
#include "gpi/color.h"

namespace frame_test {
namespace {

using FrameRender = FrameTest;

RECTL ScreenRect(HWND hwnd) {
  RECTL r;
  WinQueryWindowRect(hwnd, &r);
  // A RECTL is laid out as two points, the lower left and the upper right corner, so both are
  // mapped to screen coordinates in one call with a count of 2.
  WinMapWindowPoints(hwnd, HWND_DESKTOP, (PPOINTL)&r, 2);
  return r;
}

// Pixels in the rectangle that differ from its first pixel.
int Marks(const os2::gpi::PixelBuffer& image, const RECTL& r) {
  // An empty rectangle has no marks, and returning here avoids reading a pixel for it.
  if (r.xRight <= r.xLeft || r.yTop <= r.yBottom) return 0;
  // The ground colour is read one pixel in from the lower left corner, so a one-pixel border of
  // another colour counts as marks. An area of a single colour gives 0.
  auto ground = image.pixel(r.xLeft + 1, r.yBottom + 1);
  int n = 0;
  for (LONG y = r.yBottom; y < r.yTop; ++y)
    for (LONG x = r.xLeft; x < r.xRight; ++x) n += image.pixel(x, y) != ground;
  return n;
}

void ExpectChildrenPainted(const os2::gpi::PixelBuffer& image, HWND page) {
  for (HWND child : Children(page)) {
    // A hidden child paints nothing, so its area says nothing about it.
    if (!WinIsWindowVisible(child)) continue;
    CHAR text[80] = {};
    WinQueryWindowText(child, sizeof(text), text);
    EXPECT_GT(Marks(image, ScreenRect(child)), 0) << "child " << WinQueryWindowUShort(child, QWS_ID) << " \""
                                                  << text << "\"";
  }
}

TEST_F(FrameRender, EveryPageShowsItsControls) {
  StartActive();
  StatusMessage("%d. A status message: %s", "red on the field colour");
  const char* dir = std::getenv("QV_FRAME_PNG_DIR");
  const struct {
    char key;
    int entry;
    const char* name;
  } pages[] = {{'w', PAGE_WINDOWLIST, "window_list"},
               {'o', PAGE_OBJECTS, "objects"},
               {'p', PAGE_OPTIONS, "options"},
               {'a', PAGE_ABOUT, "about"}};
  for (const auto& p : pages) {
    SCOPED_TRACE(p.name);
    Alt(p.key);
    // Has outstanding painting done before the picture is taken; otherwise it could still show the
    // page before.
    WinUpdateWindow(FrameWindow);
    auto image = md->screen_image();
    for (ULONG id : {ID_SAVE, ID_RELOAD, ID_CLEAR, ID_HELP}) EXPECT_GT(Marks(image, ScreenRect(Child(id))), 10) << id;
    // Depends on PAGE_OPTIONS and PAGE_ABOUT being the highest entries. For the two list pages
    // only the four buttons are checked.
    if (p.entry >= PAGE_OPTIONS) ExpectChildrenPainted(image, Page(p.entry));
    if (dir != nullptr) {
      auto png = std::filesystem::path(dir) / (std::string("frame_") + p.name + ".png");
      // The call gives a value that tests true on failure, so false means that the picture was
      // written.
      EXPECT_FALSE(md->write_screen_image(png)) << png;
    }
  }
}

TEST_F(FrameRender, TheHelpPanelsShowTheirText) {
  StartActive();
  const char* dir = std::getenv("QV_FRAME_PNG_DIR");
  const struct {
    // Holds either a panel number or a pointer to a panel name; `kind` tells the help manager
    // which, so the two must match in each row.
    MPARAM panel;
    USHORT kind;
    const char* name;
  } panels[] = {{MPFROMLONG(PANEL_MAIN), HM_RESOURCEID, "main"},   {MPFROMLONG(PANEL_BUTTONS), HM_RESOURCEID, "buttons"},
                {MPFROMP("WindowList"), HM_PANELNAME, "window_list"}, {MPFROMP("Objects"), HM_PANELNAME, "objects"},
                {MPFROMP("Options"), HM_PANELNAME, "options"},         {MPFROMP("About"), HM_PANELNAME, "about"}};
  for (const auto& p : panels) {
    SCOPED_TRACE(p.name);
    WinSendMsg(HelpInstance, HM_DISPLAY_HELP, p.panel, MPFROMSHORT(p.kind));
    Pump();
    // The handle is asked for anew for each panel, after the pump, and must be a real window
    // before its rectangle is measured.
    HWND help = (HWND)LONGFROMMR(WinSendMsg(HelpInstance, HM_QUERY, MPFROMSHORT(HMQW_COVERPAGE), 0));
    ASSERT_NE(help, NULLHANDLE);
    WinUpdateWindow(help);
    // The count covers the whole help window, frame included, hence a far higher limit than for a
    // button.
    EXPECT_GT(Marks(md->screen_image(), ScreenRect(help)), 500);
    if (dir != nullptr) {
      auto png = std::filesystem::path(dir) / (std::string("help_") + p.name + ".png");
      EXPECT_FALSE(md->write_screen_image(png)) << png;
    }
  }
}

}  // namespace
}  // namespace frame_test
