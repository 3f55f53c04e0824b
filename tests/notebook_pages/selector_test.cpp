// The selector shared by the Window List and Objects pages: position
// buttons and trigger boxes choose the entry, both pages share the trigger
// state, the refresh guard keeps a page's own updates from counting as
// edits, and the float positions grey the boxes that do not apply to them.
#include "pages_fixture.h"

namespace pages_test {
namespace {

using Selector = PagesTest;

// A page's position and EditTriggerState together choose the entry on show: At takes the position,
// and the trigger state is the index into that record's lists. The position belongs to one page,
// the trigger state to both. SetList changes the configuration without telling the page, so a text
// that appears only after a click proves that the click refreshed the page. Some cases send
// WM_CONTROL directly, to reach notification codes and moments that a click cannot produce.
TEST_F(Selector, ClickingTheCheckedPositionRefreshesTheSameEntry) {
  StartPages();
  HWND page = WindowListPage();
  ASSERT_EQ(Check(page, 200), 1u);
  // Changed behind the page's back: only a refresh shows it.
  SetList(&At(200).substrings[0], {"news"});
  // The button is checked already, so the refresh must follow from the click and not from a change
  // of position.
  Click(Item(page, 200));
  EXPECT_EQ(WindowListPosition, 200u);
  EXPECT_EQ(Check(page, 200), 1u);
  EXPECT_EQ(Items(Item(page, ID_SUBSTRING_LIST)), std::vector<std::string>{"news"});
  // The refresh has to read the entry and leave it as it was.
  EXPECT_EQ(Strings(At(200).substrings[0]), std::vector<std::string>{"news"});
}

TEST_F(Selector, APositionButtonShowsThatPositionsEntry) {
  StartPages();
  SetList(&At(201).substrings[0], {"lower left"});
  SetList(&At(208).substrings[0], {"right edge"});
  HWND page = WindowListPage();
  HWND substrings = Item(page, ID_SUBSTRING_LIST);
  // The lists just stored belong to 201 and 208, while the page still shows position 200.
  EXPECT_TRUE(Items(substrings).empty());
  Click(Item(page, 201));
  EXPECT_EQ(WindowListPosition, 201u);
  EXPECT_EQ(Items(substrings), std::vector<std::string>{"lower left"});
  Click(Item(page, 208));
  EXPECT_EQ(Check(page, 201), 0u);
  EXPECT_EQ(Items(substrings), std::vector<std::string>{"right edge"});
}

TEST_F(Selector, EachTriggerBoxSetsItsOwnBit) {
  StartPages();
  HWND page = WindowListPage();
  const struct {
    ULONG box;
    BYTE bit;
  } rows[] = {{506, 0x01}, {507, 0x02}, {508, 0x04}, {503, 0x08}, {504, 0x10}, {505, 0x20}};
  BYTE expected = 0;
  for (const auto& row : rows) {
    // The list is stored before the click, because the refresh that shows it runs during the
    // click. The index is the state the click will lead to: on the second pass 0x01 | 0x02 = 3.
    SetList(&At(200).substrings[expected | row.bit], {"entry"});
    Click(Item(page, row.box));
    expected |= row.bit;
    EXPECT_EQ(EditTriggerState, expected) << row.box;
    EXPECT_EQ(Items(Item(page, ID_SUBSTRING_LIST)), std::vector<std::string>{"entry"}) << row.box;
  }
  Click(Item(page, 503));  // Alt off again; the other bits stay
  // All six bits make 0x3F, and taking out 0x08 leaves 0x37.
  EXPECT_EQ(EditTriggerState, 0x37);
}

TEST_F(Selector, AltCheckedOnObjectsShowsOnWindowList) {
  StartPages();
  SetList(&At(203).substrings[TS_ALT], {"alt entry"});
  // The Window List page is moved to 203 first, so the two pages stand at different positions when
  // Alt is checked.
  Click(Item(WindowListPage(), 203));
  HWND objects = ObjectsPage();
  ASSERT_NE(objects, NULLHANDLE);
  EXPECT_EQ(Check(objects, 200), 1u);  // the Objects page keeps its own position
  Click(Item(objects, ID_TRIGGER_ALT));
  EXPECT_EQ(EditTriggerState, TS_ALT);
  EXPECT_EQ(ObjectsPosition, 200u);

  WinPostMsg(ClientWindow, WM_COMMAND, MPFROMSHORT(DLG_WINDOWLIST), 0);
  Pump();
  HWND page = WindowListPage();
  // The click was made on the other page; this page's box gets its mark when the notebook turns
  // back to it.
  EXPECT_EQ(Check(page, ID_TRIGGER_ALT), 1u);
  EXPECT_EQ(Check(page, 203), 1u);
  EXPECT_EQ(Items(Item(page, ID_SUBSTRING_LIST)), std::vector<std::string>{"alt entry"});
}

TEST_F(Selector, ThePagesOwnRefreshChangesNothing) {
  // Titles whose case differs from the running window's and one that is not
  // running: a refresh taken for a user's selection would rewrite them.
  AddProgram("Editor");
  StartPages();
  HWND page = WindowListPage();
  SetList(&At(200).titles[0], {"EDITOR", "Gone"});
  SetList(&At(205).titles[TS_BUTTON1], {"editor"});
  Click(Item(page, 200));
  // "EDITOR" selects the running Editor whatever its case, and "Gone" finds no row, so one item is
  // selected for two stored titles.
  EXPECT_EQ(Selected(Item(page, ID_SWITCHLIST)).size(), 1u);
  EXPECT_EQ(Strings(At(200).titles[0]), (std::vector<std::string>{"EDITOR", "Gone"}));
  Click(Item(page, 506));
  // Button 1 is on by now, so this shows the titles stored for 205 under TS_BUTTON1, and the click
  // after it shows those of 200 under the same index. Each refresh changes the box's selection by
  // program, which must not be written back.
  Click(Item(page, 205));
  Click(Item(page, 200));
  EXPECT_EQ(Strings(At(200).titles[0]), (std::vector<std::string>{"EDITOR", "Gone"}));
  EXPECT_EQ(Strings(At(205).titles[TS_BUTTON1]), std::vector<std::string>{"editor"});
}

TEST_F(Selector, NotificationsDuringARefreshAreIgnored) {
  AddProgram("Editor");
  StartPages();
  HWND windowList = WindowListPage();
  HWND objects = ObjectsPage();
  // The flag points to the refresh guard of the row's own page and is raised only around that
  // row's message.
  struct Row {
    HWND page;
    BOOL* flag;
    ULONG id;
    USHORT code;
  };
  const Row rows[] = {
      {windowList, &WindowListRefreshing, 201, BN_CLICKED},
      {windowList, &WindowListRefreshing, ID_TRIGGER_CTRL, BN_CLICKED},
      {windowList, &WindowListRefreshing, ID_OPT_MINIMIZE_ON_LEAVE, BN_DBLCLICKED},
      {windowList, &WindowListRefreshing, ID_SWITCHLIST, LN_SELECT},
      {objects, &ObjectsRefreshing, 204, 5},
      {objects, &ObjectsRefreshing, ID_TRIGGER_SHIFT, BN_CLICKED},
  };
  // The controls are set to states that differ from the cleared configuration, so a notification
  // that got past the guard would store a title or a bit and be noticed.
  WinSendMsg(Item(windowList, ID_SWITCHLIST), LM_SELECTITEM, MPFROMSHORT(0), MPFROMSHORT(TRUE));
  WinSendDlgItemMsg(windowList, ID_TRIGGER_CTRL, BM_SETCHECK, MPFROMSHORT(1), 0);
  WinSendDlgItemMsg(windowList, ID_OPT_MINIMIZE_ON_LEAVE, BM_SETCHECK, MPFROMSHORT(1), 0);
  WinSendDlgItemMsg(objects, ID_TRIGGER_SHIFT, BM_SETCHECK, MPFROMSHORT(1), 0);
  // Selecting the item can itself notify the page and store a title, so the configuration and the
  // trigger state are cleared after the controls are prepared and before the guarded messages.
  ClearConfig();
  EditTriggerState = 0;
  for (const Row& row : rows) {
    *row.flag = TRUE;
    EXPECT_EQ(LONGFROMMR(WinSendMsg(row.page, WM_CONTROL, MPFROM2SHORT(row.id, row.code), 0)), 0u);
    *row.flag = FALSE;
    EXPECT_EQ(WindowListPosition, 200u) << row.id;
    EXPECT_EQ(ObjectsPosition, 200u) << row.id;
    EXPECT_EQ(EditTriggerState, 0) << row.id;
    EXPECT_EQ(At(200).options[0], 0) << row.id;
    EXPECT_EQ(At(200).titles[0].data, nullptr) << row.id;
  }
}

TEST_F(Selector, OnlyClickCodesMoveTheObjectsPagesSelector) {
  StartPages();
  HWND objects = ObjectsPage();
  // Code 5 counts on this page; others (a focus notice, 3) do not.
  WinSendMsg(objects, WM_CONTROL, MPFROM2SHORT(204, 3), 0);
  EXPECT_EQ(ObjectsPosition, 200u);
  for (int code : {BN_CLICKED, BN_DBLCLICKED, 5}) {
    WinSendMsg(objects, WM_CONTROL, MPFROM2SHORT(200, 0), 0);
    // The position is put back by hand on each pass; otherwise the 204 left by the first code
    // would make the later codes pass unproved.
    ObjectsPosition = 200;
    WinSendMsg(objects, WM_CONTROL, MPFROM2SHORT(204, code), 0);
    EXPECT_EQ(ObjectsPosition, 204u) << code;
  }
  // The float ids are no position of this page.
  WinSendMsg(objects, WM_CONTROL, MPFROM2SHORT(ID_POS_FLOAT_TOP, BN_CLICKED), 0);
  // 204 is left from the last pass of the loop, so the float id has moved nothing.
  EXPECT_EQ(ObjectsPosition, 204u);
}

TEST_F(Selector, FloatOnTopGreysTheBoxesAndACornerBringsThemBack) {
  StartPages();
  // A float entry has one substring list without a trigger index, which is why the trigger boxes
  // do not apply to it.
  SetList(&FloatList(FloatTopId)->substrings, {"float"});
  SetList(&At(207).substrings[TS_BUTTON1], {"left edge, button 1"});
  HWND page = WindowListPage();
  const ULONG boxes[] = {506, 507, 508, 503, 504, 505, 500, 501, 502};
  // Button 1 is checked before the float position is chosen, so its mark and its bit have to
  // survive while the box is grey.
  Click(Item(page, ID_TRIGGER_BUTTON1));
  Click(Item(page, ID_POS_FLOAT_TOP));
  EXPECT_EQ(WindowListPosition, (ULONG)FloatTopId);
  for (ULONG box : boxes) EXPECT_FALSE(Enabled(page, box)) << box;
  EXPECT_EQ(Check(page, ID_TRIGGER_BUTTON1), 1u);
  EXPECT_EQ(EditTriggerState, TS_BUTTON1);
  EXPECT_EQ(Items(Item(page, ID_SUBSTRING_LIST)), std::vector<std::string>{"float"});

  Click(Item(page, 207));
  for (ULONG box : boxes) EXPECT_TRUE(Enabled(page, box)) << box;
  // The kept bit takes effect again: the list shown is the one of 207 under TS_BUTTON1, not the
  // one under 0.
  EXPECT_EQ(Items(Item(page, ID_SUBSTRING_LIST)), std::vector<std::string>{"left edge, button 1"});
}

TEST_F(Selector, ClearKeepsPositionsAndTriggerState) {
  StartPages();
  HWND page = WindowListPage();
  Click(Item(page, 206));
  Click(Item(page, ID_TRIGGER_CTRL));
  SetList(&At(206).substrings[TS_CTRL], {"before"});
  WinSendMsg(ClientWindow, WM_COMMAND, MPFROMSHORT(ID_CLEAR), 0);
  Pump();
  // Position and trigger state say what is being edited and are no part of the configuration, so
  // emptying it leaves them and their check marks alone.
  EXPECT_EQ(WindowListPosition, 206u);
  EXPECT_EQ(EditTriggerState, TS_CTRL);
  EXPECT_EQ(Check(page, 206), 1u);
  EXPECT_EQ(Check(page, ID_TRIGGER_CTRL), 1u);
  EXPECT_TRUE(Items(Item(page, ID_SUBSTRING_LIST)).empty());
}

}  // namespace
}  // namespace pages_test
