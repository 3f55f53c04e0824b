// Help requests: the Help button and F1 show the panel of the page that
// holds the focus, or of the button through the help table; the notebook
// asks for a page's help with BKN_HELP.
#include <functional>

#include "frame_fixture.h"

namespace frame_test {
namespace {

class FrameHelpTest : public FrameTest {
 protected:
  void SetUp() override {
    FrameTest::SetUp();
    StartActive();
    ASSERT_TRUE(HelpEnabled);
    for (char key : {'o', 'a', 'p'}) Alt(key);  // every page loaded, Options on top
  }
  void Dismiss() {
    WinSendMsg(HelpInstance, HM_DISMISS_WINDOW, 0, 0);
    Pump();
  }
  // What the shown panel is called: its name, or its number.
  std::string ShownName() const {
    auto shown = Shown();
    if (!shown) return "(none)";
    return shown->name.empty() ? std::to_string(shown->id) : shown->name;
  }
};

// The first child that calls itself an entry field.
HWND FirstEntryField(HWND parent) {
  for (HWND child : Children(parent))
    if (LONGFROMMR(WinSendMsg(child, WM_QUERYDLGCODE, 0, 0)) & DLGC_ENTRYFIELD) return child;
  return NULLHANDLE;
}

TEST_F(FrameHelpTest, TheHelpButtonShowsThePanelOfThePreviousFocus) {
  struct Row {
    const char* where;
    std::function<HWND()> focus;
    std::string panel;
  };
  const Row rows[] = {
      {"notebook, Options on top", [&] { return Notebook(); }, "Options"},
      {"delay field", [&] { return WinWindowFromID(Page(PAGE_OPTIONS), ID_DELAY); }, "Options"},
      {"About's contact field", [&] { return FirstEntryField(Page(PAGE_ABOUT)); }, "About"},
      {"Save", [&] { return Child(ID_SAVE); }, "1100"},
      {"Reload", [&] { return Child(ID_RELOAD); }, "1100"},
      {"Clear", [&] { return Child(ID_CLEAR); }, "1100"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.where);
    HWND focus = row.focus();
    ASSERT_NE(focus, NULLHANDLE);
    WinSetFocus(HWND_DESKTOP, focus);
    Pump();
    Click(Child(ID_HELP));
    EXPECT_EQ(ShownName(), row.panel);
    EXPECT_NE(Focus(), Child(ID_HELP)) << "the Help button takes no focus";
    Dismiss();
  }
}

TEST_F(FrameHelpTest, F1InAPageShowsThatPagesPanel) {
  WinSetFocus(HWND_DESKTOP, WinWindowFromID(Page(PAGE_OPTIONS), ID_MARGIN));
  Press(VK_F1);
  EXPECT_EQ(ShownName(), "Options");
}

TEST_F(FrameHelpTest, TheNotebookAsksForAPagesHelpByItsId) {
  WinSendMsg(ClientWindow, WM_CONTROL, MPFROM2SHORT(ID_NOTEBOOK, BKN_HELP),
             MPFROMLONG(PageTable[PAGE_ABOUT].pageId));
  Pump();
  EXPECT_EQ(ShownName(), "About");
}

TEST_F(FrameHelpTest, TheMainPanelAndThePagePanelsAreInTheLibrary) {
  for (const char* name : {"WindowList", "Objects", "Options", "About"}) {
    WinSendMsg(HelpInstance, HM_DISPLAY_HELP, MPFROMP(name), MPFROMSHORT(HM_PANELNAME));
    Pump();
    EXPECT_EQ(ShownName(), name);
  }
  WinSendMsg(HelpInstance, HM_DISPLAY_HELP, MPFROMLONG(PANEL_MAIN), MPFROMSHORT(HM_RESOURCEID));
  Pump();
  ASSERT_TRUE(Shown());
  EXPECT_EQ(Shown()->id, (ULONG)PANEL_MAIN);
  EXPECT_EQ(Shown()->title, "Quenvale");
}

}  // namespace
}  // namespace frame_test
