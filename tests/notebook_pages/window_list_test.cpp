// The Window List page's switch-list box: filled upside down from the
// switch list, its selection is the TitleList (matched without regard to
// case on refresh), the Refresh command keeps the selection, float lists
// act at once, and the option boxes change only their bit.
#include <algorithm>

#include "pages_fixture.h"

namespace pages_test {
namespace {

class WindowList : public PagesTest {
 protected:
  // The switch list's titles in its own order.
  static std::vector<std::string> SwitchTitles() {
    ULONG n = WinQuerySwitchList(0, NULL, 0);
    std::vector<BYTE> buffer(n * sizeof(SWENTRY) + sizeof(ULONG));
    PSWBLOCK block = (PSWBLOCK)buffer.data();
    n = WinQuerySwitchList(0, block, (ULONG)buffer.size());
    std::vector<std::string> titles;
    for (ULONG i = 0; i < n; i++) titles.push_back(block->aswentry[i].swctl.szSwtitle);
    return titles;
  }
  HWND SwitchBox() const { return Item(WindowListPage(), ID_SWITCHLIST); }
  int IndexOf(const std::string& title) const {
    std::vector<std::string> items = Items(SwitchBox());
    for (size_t i = 0; i < items.size(); i++)
      if (items[i] == title) return (int)i;
    return -1;
  }
  std::vector<std::string> SelectedTitles() const {
    std::vector<std::string> items = Items(SwitchBox()), out;
    for (int i : Selected(SwitchBox())) out.push_back(items[i]);
    return out;
  }
};

TEST_F(WindowList, TheSwitchListIsShownUpsideDown) {
  AddProgram("First");
  AddProgram("Hidden", {100, 100, 200, 100}, false);
  AddProgram("Last");
  StartPages();
  std::vector<std::string> expected = SwitchTitles();
  ASSERT_GE(expected.size(), 3u);
  std::reverse(expected.begin(), expected.end());
  EXPECT_EQ(Items(SwitchBox()), expected);
}

TEST_F(WindowList, ATitleIsReselectedWithoutRegardToCase) {
  AddProgram("EDITOR");
  AddProgram("Mail");
  StartPages();
  SetList(&At(200).titles[0], {"Editor"});
  Click(Item(WindowListPage(), 200));
  EXPECT_EQ(SelectedTitles(), std::vector<std::string>{"EDITOR"});
  EXPECT_EQ(Strings(At(200).titles[0]), std::vector<std::string>{"Editor"});
  // The next click rewrites the list in the list box's spelling.
  ClickItem(SwitchBox(), IndexOf("Mail"));
  // Mail stands above EDITOR: it came later into the switch list.
  EXPECT_EQ(Strings(At(200).titles[0]), (std::vector<std::string>{"Mail", "EDITOR"}));
}

TEST_F(WindowList, EachClickRewritesTheTitleListInListOrder) {
  AddProgram("Alpha");
  AddProgram("Beta");
  AddProgram("Gamma");
  StartPages();
  ClickItem(SwitchBox(), IndexOf("Alpha"));
  ClickItem(SwitchBox(), IndexOf("Gamma"));
  // Gamma stands above Alpha in the box.
  EXPECT_EQ(Strings(At(200).titles[0]), (std::vector<std::string>{"Gamma", "Alpha"}));
  ClickItem(SwitchBox(), IndexOf("Gamma"));
  EXPECT_EQ(Strings(At(200).titles[0]), std::vector<std::string>{"Alpha"});
  ClickItem(SwitchBox(), IndexOf("Alpha"));
  // Nothing selected: an empty list of one zero byte.
  ASSERT_NE(At(200).titles[0].data, nullptr);
  EXPECT_EQ(At(200).titles[0].size, 1u);
}

TEST_F(WindowList, TwoEqualTitlesBothSelectedAreKeptOnceAfterARefresh) {
  AddProgram("Shell");
  AddProgram("Shell");
  AddProgram("Clock");
  StartPages();
  std::vector<std::string> items = Items(SwitchBox());
  std::vector<int> shells;
  for (size_t i = 0; i < items.size(); i++)
    if (items[i] == "Shell") shells.push_back((int)i);
  ASSERT_EQ(shells.size(), 2u);
  ClickItem(SwitchBox(), shells[0]);
  ClickItem(SwitchBox(), shells[1]);
  EXPECT_EQ(Strings(At(200).titles[0]), (std::vector<std::string>{"Shell", "Shell"}));
  Click(Item(WindowListPage(), 200));  // refresh
  EXPECT_EQ(Selected(SwitchBox()), std::vector<int>{shells[0]});
  ClickItem(SwitchBox(), IndexOf("Clock"));
  std::vector<std::string> titles = Strings(At(200).titles[0]);
  EXPECT_EQ(std::count(titles.begin(), titles.end(), "Shell"), 1);
  EXPECT_EQ(std::count(titles.begin(), titles.end(), "Clock"), 1);
}

TEST_F(WindowList, RefreshKeepsTheSelectionOfWindowsStillRunning) {
  AddProgram("Mail");
  engine_test::WindowId editor = AddProgram("Editor");
  StartPages();
  ClickItem(SwitchBox(), IndexOf("Mail"));
  ClickItem(SwitchBox(), IndexOf("Editor"));
  md->remove_program(editor);
  AddProgram("News");
  Pump();
  Click(Item(WindowListPage(), ID_REFRESH_SWITCHLIST));
  std::vector<std::string> expected = SwitchTitles();
  std::reverse(expected.begin(), expected.end());
  EXPECT_EQ(Items(SwitchBox()), expected);
  EXPECT_NE(IndexOf("News"), -1);
  EXPECT_EQ(IndexOf("Editor"), -1);
  EXPECT_EQ(SelectedTitles(), std::vector<std::string>{"Mail"});
  // The command leaves the TitleList alone; it still names Editor.
  std::vector<std::string> titles = Strings(At(200).titles[0]);
  EXPECT_NE(std::find(titles.begin(), titles.end(), "Editor"), titles.end());
}

TEST_F(WindowList, ASelectionInAFloatListIsAppliedAtOnce) {
  AddProgram("Clock");
  AddProgram("Monitor");
  StartPages();
  HWND page = WindowListPage();
  Click(Item(page, ID_POS_FLOAT_BOTTOM));
  EXPECT_EQ(FloatBottomWindows[1], NULLHANDLE);
  ClickItem(SwitchBox(), IndexOf("Monitor"));
  EXPECT_EQ(Strings(FloatList(FloatBottomId)->titles), std::vector<std::string>{"Monitor"});
  EXPECT_EQ(FloatBottomWindows[1], HwndOf("Monitor"));
  EXPECT_EQ(FloatBottomWindows[2], NULLHANDLE);
  EXPECT_EQ(FloatTopWindows[1], NULLHANDLE);
  // Corner entries are untouched by the float list.
  EXPECT_EQ(At(200).titles[EditTriggerState].data, nullptr);
}

TEST_F(WindowList, ASubstringAddedToAFloatListWaitsForTheNextSelection) {
  AddProgram("Clock");
  AddProgram("Monitor");
  StartPages();
  HWND page = WindowListPage();
  Click(Item(page, ID_POS_FLOAT_BOTTOM));
  TypeText(Item(page, ID_SUBSTRING_ENTRY), "Clo");
  Click(Item(page, ID_SUBSTRING_ADD));
  EXPECT_EQ(Strings(FloatList(FloatBottomId)->substrings), std::vector<std::string>{"Clo"});
  EXPECT_EQ(FloatBottomWindows[1], NULLHANDLE);  // stored, not applied
  // Selecting a title applies the whole list, the substring with it, in
  // switch-list order.
  ClickItem(SwitchBox(), IndexOf("Monitor"));
  EXPECT_EQ(FloatBottomWindows[1], HwndOf("Clock"));
  EXPECT_EQ(FloatBottomWindows[2], HwndOf("Monitor"));
  EXPECT_EQ(FloatBottomWindows[3], NULLHANDLE);
}

TEST_F(WindowList, AnOptionBoxChangesOnlyItsBitAndDoesNotRefresh) {
  StartPages();
  HWND page = WindowListPage();
  At(200).options[0] = WO_TO_POINTER;
  Click(Item(page, 200));
  EXPECT_EQ(Check(page, ID_OPT_BRING_TO_POINTER), 1u);
  SetList(&At(200).substrings[0], {"unseen"});  // a refresh would show it
  Click(Item(page, ID_OPT_MINIMIZE_ON_LEAVE));
  EXPECT_EQ(At(200).options[0], WO_TO_POINTER | WO_MINIMIZE_ON_LEAVE);
  EXPECT_TRUE(Items(Item(page, ID_SUBSTRING_LIST)).empty());
  Click(Item(page, ID_OPT_BRING_TO_POINTER));
  Click(Item(page, ID_OPT_PUSH_BACK_ON_LEAVE));
  EXPECT_EQ(At(200).options[0], WO_MINIMIZE_ON_LEAVE | WO_PUSH_BACK_ON_LEAVE);
}

TEST_F(WindowList, EscapeIsTakenByThePage) {
  StartPages();
  HWND page = WindowListPage();
  EXPECT_EQ(LONGFROMMR(WinSendMsg(page, WM_CHAR, MPFROMSH2CH(KC_VIRTUALKEY, 1, 0), MPFROM2SHORT(0, VK_ESC))), 0u);
  Pump();
  EXPECT_TRUE(WinIsWindowVisible(page));
  EXPECT_TRUE(WinIsWindow(Hab, page));
}

}  // namespace
}  // namespace pages_test
