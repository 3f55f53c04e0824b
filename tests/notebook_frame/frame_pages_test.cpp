// The frame's children and pages: what the first start makes, how turning
// to a page loads or refreshes it, and what Save, Reload and Clear do to the
// configuration and the loaded pages.
#include "frame_fixture.h"

namespace frame_test {
namespace {

using FramePages = FrameTest;

// BKA_TOP asks for the page on top, whichever it is, so no reference page is given in mp1.
ULONG TopPageId(HWND notebook) {
  return LONGFROMMR(WinSendMsg(notebook, BKM_QUERYPAGEID, 0, MPFROM2SHORT(BKA_TOP, 0)));
}

TEST_F(FramePages, ChildrenStandWithTheirStylesInTheirDialogOrder) {
  Start();
  struct Row {
    ULONG id;
    ULONG style;
    const char* text;
  };
  const Row rows[] = {
      {ID_NOTEBOOK, 0x80032D44u, ""},      {ID_SAVE, 0x80030000u, "~Save"},   {ID_RELOAD, 0x80020000u, "~Reload"},
      {ID_CLEAR, 0x80020000u, "~Clear"}, {ID_HELP, 0x80020900u, "~Help"},
  };
  // The walk follows the tab order, which the rows repeat. The step after the fifth row must come
  // round to the notebook again.
  HWND item = WinEnumDlgItem(ClientWindow, NULLHANDLE, EDI_FIRSTTABITEM);
  for (const Row& row : rows) {
    SCOPED_TRACE(row.id);
    ASSERT_EQ(item, Child(row.id));
    EXPECT_EQ(WinQueryWindowULong(item, QWL_STYLE), row.style);
    CHAR text[32] = {};
    WinQueryWindowText(item, sizeof(text), text);
    EXPECT_STREQ(text, row.text);
    item = WinEnumDlgItem(ClientWindow, item, EDI_NEXTTABITEM);
  }
  EXPECT_EQ(item, Notebook()) << "the walk closes";
}

TEST_F(FramePages, ButtonsStandInARowWithFivePixelGaps) {
  Start();
  LONG x = 5;
  // WindowSizes holds the button sizes one after another from SIZE_SAVE, in the order of the ids
  // in the loop, so one index can step along with it.
  int size = SIZE_SAVE;
  for (ULONG id : {ID_SAVE, ID_RELOAD, ID_CLEAR, ID_HELP}) {
    SWP swp{};
    ASSERT_TRUE(WinQueryWindowPos(Child(id), &swp));
    EXPECT_EQ(swp.x, x) << id;
    EXPECT_EQ(swp.y, 5) << id;
    EXPECT_EQ(swp.cx, WindowSizes[size].x) << id;
    EXPECT_EQ(swp.cy, WindowSizes[size].y) << id;
    // The next button starts 5 pixels after this one ends: with a width of 60, Save at 5 would put
    // Reload at 5 + 60 + 5 = 70. After Help the same sum gives the start of the status line.
    x += WindowSizes[size++].x + 5;
  }
  EXPECT_EQ(StatusRect.xLeft, x) << "the status line starts 5 pixels right of Help";
}

// A page not loaded yet has NULLHANDLE as its hwndPage. The page data is compared with the address
// of the table entry, so the loop must take the entries by reference; a copy would have another
// address.
TEST_F(FramePages, FirstStartLoadsOnlyTheWindowListPage) {
  Start();
  ASSERT_NE(Page(PAGE_WINDOWLIST), NULLHANDLE);
  EXPECT_EQ(WinQueryWindow(Page(PAGE_WINDOWLIST), QW_PARENT), Notebook());
  for (int entry : {PAGE_OBJECTS, PAGE_OPTIONS, PAGE_ABOUT}) EXPECT_EQ(Page(entry), NULLHANDLE) << entry;
  EXPECT_EQ(TopPageId(Notebook()), PageTable[PAGE_WINDOWLIST].pageId);
  // Each entry is the data of its page.
  for (PAGEENTRY& entry : PageTable)
    EXPECT_EQ(PVOIDFROMMR(WinSendMsg(Notebook(), BKM_QUERYPAGEDATA, MPFROMLONG(entry.pageId), 0)), &entry);
}

TEST_F(FramePages, APageLoadsOnFirstChoiceAndIsRefreshedAfterwards) {
  StartActive();
  WatchRefresh(Page(PAGE_WINDOWLIST));
  Alt('p');
  HWND options = Page(PAGE_OPTIONS);
  ASSERT_NE(options, NULLHANDLE);
  EXPECT_EQ(WinQueryWindow(options, QW_PARENT), Notebook());
  EXPECT_TRUE(WinIsWindowVisible(options));
  CHAR font[32] = {};
  ULONG found = 0;
  // QPF_NOINHERIT limits the query to the page's own parameters, so a font inherited from a parent
  // would not pass.
  WinQueryPresParam(options, PP_FONTNAMESIZE, 0, &found, sizeof(font), font, QPF_NOINHERIT);
  EXPECT_STREQ(font, DialogFont);
  EXPECT_EQ(HWNDFROMMP(WinSendMsg(Notebook(), BKM_QUERYPAGEWINDOWHWND, MPFROMLONG(PageTable[PAGE_OPTIONS].pageId), 0)),
            options);
  EXPECT_TRUE(TakeRefreshed().empty()) << "loading a page refreshes none";

  // The page can be watched only from here on, since it had no window before it was loaded.
  WatchRefresh(options);
  Alt('w');
  // TakeRefreshed empties the list, so each check sees the refreshes of the one turn before it.
  EXPECT_EQ(TakeRefreshed(), std::vector<HWND>{Page(PAGE_WINDOWLIST)});
  Alt('p');
  EXPECT_EQ(TakeRefreshed(), std::vector<HWND>{options});
  EXPECT_EQ(Page(PAGE_OPTIONS), options) << "a loaded page is never loaded again";
}

TEST_F(FramePages, APageThatFailsToLoadStaysEmptyAndIsTriedAgain) {
  StartActive();
  // PageTable is global, so the template id is put back however the test ends; otherwise later
  // tests in the same process could not load the Options page.
  struct Restore {
    ~Restore() { PageTable[PAGE_OPTIONS].idDlg = DLG_OPTIONS; }
  } restore;
  PageTable[PAGE_OPTIONS].idDlg = 9999;  // no such template
  Alt('p');
  EXPECT_EQ(TopPageId(Notebook()), PageTable[PAGE_OPTIONS].pageId) << "the turn is not refused";
  EXPECT_EQ(Page(PAGE_OPTIONS), NULLHANDLE);
  EXPECT_EQ(LONGFROMMR(WinSendMsg(Notebook(), BKM_QUERYPAGEWINDOWHWND, MPFROMLONG(PageTable[PAGE_OPTIONS].pageId), 0)),
            0u);
  PageTable[PAGE_OPTIONS].idDlg = DLG_OPTIONS;
  // The page has to be left and chosen again, as loading is tried when a page is selected. Its
  // handle is still NULLHANDLE, so this selection loads it instead of refreshing it.
  Alt('w');
  Alt('p');
  EXPECT_NE(Page(PAGE_OPTIONS), NULLHANDLE);
}

// Every page loaded first; then focus on Save before each key.
TEST_F(FramePages, PageKeysTurnThePageAndOnlyAboutLeavesTheFocus) {
  StartActive();
  // Loaded beforehand, so that the rows below measure a plain turn and not a first load. The
  // window list page is loaded from the start.
  for (char key : {'o', 'p', 'a'}) Alt(key);
  struct Row {
    char key;
    int entry;
    bool focus_to_notebook;
  };
  const Row rows[] = {{'w', PAGE_WINDOWLIST, true}, {'o', PAGE_OBJECTS, true}, {'p', PAGE_OPTIONS, true},
                      {'a', PAGE_ABOUT, false}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.key);
    // Puts the focus back on Save for each row. Without it the 'p' row would leave the focus on
    // the notebook, and the 'a' row could not show that About leaves it where it was.
    Press(VK_DOWN, os2::desktop::kAlt);
    ASSERT_EQ(Focus(), Child(ID_SAVE));
    Alt(row.key);
    EXPECT_EQ(TopPageId(Notebook()), PageTable[row.entry].pageId);
    EXPECT_EQ(Focus(), row.focus_to_notebook ? Notebook() : Child(ID_SAVE));
  }
}

TEST_F(FramePages, ReloadAndClearRefreshTheLoadedPagesAmongTheFirstThree) {
  StartActive();
  Alt('s');  // a profile to reload from
  Alt('p');
  Alt('a');
  for (int entry : {PAGE_WINDOWLIST, PAGE_OPTIONS, PAGE_ABOUT}) WatchRefresh(Page(entry));
  // Objects is never chosen here, so it has no window to refresh and must be passed over.
  ASSERT_EQ(Page(PAGE_OBJECTS), NULLHANDLE);
  // About is loaded and watched but missing from the list, as Reload and Clear do not refresh it.
  // The order is that of the page table.
  const std::vector<HWND> expected = {Page(PAGE_WINDOWLIST), Page(PAGE_OPTIONS)};
  Alt('r');
  EXPECT_EQ(TakeRefreshed(), expected) << "Reload";
  Alt('c');
  EXPECT_EQ(TakeRefreshed(), expected) << "Clear";
}

TEST_F(FramePages, SaveReloadAndClearActOnTheWholeConfiguration) {
  StartActive();
  CornerConfig.Delay = 1234;
  engine_test::SetList(&At(200).titles[0x10], {"Editor"});
  Alt('s');
  ASSERT_TRUE(std::filesystem::exists(ini()));

  // Both values are changed after the save, so the old ones can come back only from the profile.
  CornerConfig.Delay = 99;
  engine_test::SetList(&At(200).titles[0x10], {"Other"});
  Alt('r');
  EXPECT_EQ(CornerConfig.Delay, 1234);
  // The list's data pointer is null when the list is empty, so it is checked before being read as
  // a string.
  ASSERT_NE(At(200).titles[0x10].data, nullptr);
  EXPECT_STREQ((const char*)At(200).titles[0x10].data, "Editor");

  Alt('c');
  EXPECT_EQ(At(200).titles[0x10].data, nullptr);
  EXPECT_EQ(CornerConfig.Delay, 1234) << "Clear leaves the delay";
  // Clear is not saved by itself.
  Alt('r');
  EXPECT_NE(At(200).titles[0x10].data, nullptr);
}

TEST_F(FramePages, ClickingAButtonActsLikeItsKey) {
  StartActive();
  CornerConfig.Delay = 777;
  Click(Child(ID_SAVE));
  // Overwritten so that 777 can return only if the first click wrote the profile and the second
  // read it.
  CornerConfig.Delay = 1;
  Click(Child(ID_RELOAD));
  EXPECT_EQ(CornerConfig.Delay, 777);
}

}  // namespace
}  // namespace frame_test
