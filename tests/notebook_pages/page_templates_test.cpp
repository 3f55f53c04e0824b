// The two page dialogs as loaded from QUENVALE's resources: each control's
// class style, text, group start and tab stop; the pop-up menu's items; and
// each page's help panel.
#include <stdlib.h>

#include <filesystem>

#include "help/help_manager.h"
#include "pages_fixture.h"

namespace pages_test {
namespace {

// Holds the expected look of the two page dialogs in tables and compares the live windows with
// them, one row at a time, through Expect. The selector's rows are checked on both pages and the
// other tables on their own page, so a change to a shared control has to be made in both dialogs.
// Further cases read the pop-up menu straight from the resources, ask each page for help, and
// measure the controls against the page area.
constexpr LONG kNotButton = -1;

// Both flags are compared in either direction: a row with false fails if the control does have the
// style.
struct ControlRow {
  ULONG id;
  LONG kind;  // BS_* of a button, kNotButton for other classes
  const char* text;
  bool group;
  bool tabStop;
};

// The selector, common to both pages.
const ControlRow kSelector[] = {
    {200, BS_AUTORADIOBUTTON, "", true, false},
    {205, BS_AUTORADIOBUTTON, "", false, false},
    {203, BS_AUTORADIOBUTTON, "", false, false},
    {207, BS_AUTORADIOBUTTON, "", false, false},
    {208, BS_AUTORADIOBUTTON, "", false, false},
    {201, BS_AUTORADIOBUTTON, "", false, false},
    {206, BS_AUTORADIOBUTTON, "", false, false},
    {204, BS_AUTORADIOBUTTON, "", false, false},
    {506, BS_AUTOCHECKBOX, "Mouse Button ~1", true, true},
    {507, BS_AUTOCHECKBOX, "Mouse Button ~2", false, true},
    {508, BS_AUTOCHECKBOX, "Mouse Button ~3", false, true},
    {503, BS_AUTOCHECKBOX, "A~lt", false, true},
    {504, BS_AUTOCHECKBOX, "~Ctrl", false, true},
    {505, BS_AUTOCHECKBOX, "~Shift", false, true},
};

// The radio buttons 209 and 210 have no group start. Were WS_GROUP set on them, they would begin a
// group of their own, and checking one would no longer uncheck a corner or edge button.
const ControlRow kWindowListOwn[] = {
    {209, BS_AUTORADIOBUTTON, "Float on top", false, false},
    {210, BS_AUTORADIOBUTTON, "Float at the bottom", false, false},
    {500, BS_AUTOCHECKBOX, "~Bring to pointer position", true, true},
    {501, BS_AUTOCHECKBOX, "~Minimize on pointer leave", false, true},
    {502, BS_AUTOCHECKBOX, "~Push back on pointer leave", false, true},
    {509, BS_PUSHBUTTON, "R~efresh", true, true},
    {300, kNotButton, "", false, true},
    {402, kNotButton, "", true, true},
    {403, kNotButton, "", false, true},
    {400, BS_PUSHBUTTON, "~Add", true, true},
    {401, BS_PUSHBUTTON, "~Delete", false, true},
};

// Id 300 starts a group here but not on the Window List page, which is why it stands in the pages'
// own tables and not in kSelector.
const ControlRow kObjectsOwn[] = {
    {300, kNotButton, "", true, true},
};

class PageTemplates : public PagesTest {
 protected:
  // ASSERT_NE leaves only this method when a control is missing; the caller goes on with its next
  // row, so one run reports all that are missing.
  void Expect(HWND page, const ControlRow& row) {
    HWND control = Item(page, row.id);
    ASSERT_NE(control, NULLHANDLE) << row.id;
    ULONG style = WinQueryWindowULong(control, QWL_STYLE);
    // The low style bits have a different meaning in each window class, so they are compared as a
    // button kind for buttons alone.
    if (row.kind != kNotButton) {
      EXPECT_EQ(style & BS_PRIMARYSTYLES, (ULONG)row.kind) << row.id;
    }
    EXPECT_EQ(Text(control), row.text) << row.id;
    EXPECT_EQ((style & WS_GROUP) != 0, row.group) << row.id;
    EXPECT_EQ((style & WS_TABSTOP) != 0, row.tabStop) << row.id;
    // This tests the control's own style bit and not whether it can be seen, so it also holds for
    // the page that is not in front.
    EXPECT_TRUE(style & WS_VISIBLE) << row.id;
  }
};

TEST_F(PageTemplates, ControlsOfBothPages) {
  StartPages();
  HWND windowList = WindowListPage();
  // Turning to Objects leaves the first page's window in existence, so both can be checked in one
  // loop.
  HWND objects = ObjectsPage();
  for (const ControlRow& row : kSelector) {
    Expect(windowList, row);
    Expect(objects, row);
  }
  for (const ControlRow& row : kWindowListOwn) Expect(windowList, row);
  for (const ControlRow& row : kObjectsOwn) Expect(objects, row);
  // The float positions exist on the Window List page only, and id 202 must not be used there.
  EXPECT_EQ(Item(objects, 209), NULLHANDLE);
  EXPECT_EQ(Item(windowList, 202), NULLHANDLE);
  // A TitleList can hold several titles, so the switch list needs multiple selection; the other
  // two boxes work on a single item.
  EXPECT_TRUE(WinQueryWindowULong(Item(windowList, ID_SWITCHLIST), QWL_STYLE) & LS_MULTIPLESEL);
  EXPECT_FALSE(WinQueryWindowULong(Item(windowList, ID_SUBSTRING_LIST), QWL_STYLE) & LS_MULTIPLESEL);
  EXPECT_FALSE(WinQueryWindowULong(Item(objects, ID_OBJECTLIST), QWL_STYLE) & LS_MULTIPLESEL);
  ULONG entry = WinQueryWindowULong(Item(windowList, ID_SUBSTRING_ENTRY), QWL_STYLE);
  // Comparing with the full mask demands both styles; a plain test for non-zero would pass with
  // either one.
  EXPECT_EQ(entry & (ES_MARGIN | ES_AUTOSCROLL), ES_MARGIN | ES_AUTOSCROLL);
}

TEST_F(PageTemplates, TheMenuHoldsAddAndDelete) {
  StartPages();
  HWND menu = WinLoadMenu(ClientWindow, NULLHANDLE, MENU_OBJECTS);
  ASSERT_NE(menu, NULLHANDLE);
  EXPECT_EQ(LONGFROMMR(WinSendMsg(menu, MM_QUERYITEMCOUNT, 0, 0)), 2u);
  const struct {
    USHORT id;
    const char* text;
  } items[] = {{CMD_OBJECT_ADD, "~Add...    Ins"}, {CMD_OBJECT_DELETE, "~Delete    Del"}};
  for (const auto& item : items) {
    // The buffer starts out empty, so a query that fills in nothing fails the comparison instead
    // of comparing stray bytes.
    char text[64] = "";
    WinSendMsg(menu, MM_QUERYITEMTEXT, MPFROM2SHORT(item.id, sizeof text), MPFROMP(text));
    EXPECT_STREQ(text, item.text);
  }
  // The menu was loaded by this case and not by a page, so the case destroys it.
  WinDestroyWindow(menu);
}

TEST_F(PageTemplates, HelpShowsEachPagesPanel) {
  StartPages();
  ASSERT_TRUE(HelpEnabled);
  const struct {
    HWND page;
    const char* panel;
  } rows[] = {{WindowListPage(), "WindowList"}, {ObjectsPage(), "Objects"}};
  // Building the rows has already turned the notebook to Objects. The first pass therefore shows
  // that the panel follows the page that receives WM_HELP, not the page in front.
  for (const auto& row : rows) {
    EXPECT_EQ(LONGFROMMR(WinSendMsg(row.page, WM_HELP, 0, 0)), 0u);
    Pump();
    auto shown = os2::help::shown_panel(HelpInstance);
    // The panel is read through the optional below, so the case has to stop here if there is none.
    ASSERT_TRUE(shown.has_value()) << row.panel;
    EXPECT_EQ(shown->name, row.panel);
  }
}

}  // namespace
}  // namespace pages_test

namespace pages_test {
namespace {

// Every control with an id lies wholly inside the page area the notebook
// gives the page (the group box's top line may touch its edge).
// With QV_PAGES_PNG_DIR set, each page is also written out as seen.
void ExpectInside(HWND child, const RECTL& area, const char* page) {
  // The position is relative to the page and counted from its lower left corner, as the page's own
  // rectangle is, so the two compare without mapping.
  SWP swp{};
  WinQueryWindowPos(child, &swp);
  EXPECT_GE(swp.x, 0) << page << " " << WinQueryWindowUShort(child, QWS_ID);
  EXPECT_GE(swp.y, 0) << page << " " << WinQueryWindowUShort(child, QWS_ID);
  // x + cx is the first column past the control, so equality still fits: with x = 60 and cx = 40 a
  // control just fills a page 100 wide.
  EXPECT_LE(swp.x + swp.cx, area.xRight) << page << " " << WinQueryWindowUShort(child, QWS_ID);
  EXPECT_LE(swp.y + swp.cy, area.yTop) << page << " " << WinQueryWindowUShort(child, QWS_ID);
}

TEST_F(PageTemplates, EveryControlLiesWithinItsPage) {
  AddProgram("Editor");
  StartPages();
  WinSetActiveWindow(HWND_DESKTOP, FrameWindow);
  const char* dir = getenv("QV_PAGES_PNG_DIR");
  const struct {
    HWND page;
    USHORT command;
    const char* name;
  } pages[] = {{WindowListPage(), DLG_WINDOWLIST, "window_list"}, {ObjectsPage(), DLG_OBJECTS, "objects"}};
  for (const auto& p : pages) {
    // Both windows exist by now and Objects is in front, so each page is turned up again before it
    // is measured and drawn.
    WinPostMsg(ClientWindow, WM_COMMAND, MPFROMSHORT(p.command), 0);
    Pump();
    RECTL area;
    WinQueryWindowRect(p.page, &area);
    // The walk goes from the topmost child through its siblings, so it covers the page's direct
    // children.
    for (HWND child = WinQueryWindow(p.page, QW_TOP); child; child = WinQueryWindow(child, QW_NEXT)) {
      if (WinQueryWindowUShort(child, QWS_ID) != 0xFFFF) {  // not one of the unnamed texts
        ExpectInside(child, area, p.name);
      }
    }
    if (dir != nullptr) {
      // Pending painting is done now, or the image could show the page half drawn.
      WinUpdateWindow(FrameWindow);
      auto png = std::filesystem::path(dir) / (std::string("page_") + p.name + ".png");
      // A true result stands for a failure to write.
      EXPECT_FALSE(md->write_screen_image(png)) << png;
    }
  }
}

}  // namespace
}  // namespace pages_test
