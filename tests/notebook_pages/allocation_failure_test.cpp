// Without memory for a new list the old one stays in place, and the list
// box goes back to showing it: substrings, titles and objects alike.
#include <algorithm>

#include "failing_allocation.h"
#include "objects_fixture.h"

namespace pages_test {
namespace {

// Runs page edits while calloc is refused and checks that the stored list and the list box still
// agree afterwards. Each case first builds its list and selection with memory available, then
// performs the edit inside a block holding a FailingAllocation, and checks once that block has
// ended. The two programs added before the pages start give the switch list its "Mail" and "News"
// items.
class WithoutMemory : public PagesTest {
 protected:
  void SetUp() override {
    PagesTest::SetUp();
    AddProgram("Mail");
    AddProgram("News");
    StartPages();
    page = WindowListPage();
  }
  HWND page = NULLHANDLE;
};

TEST_F(WithoutMemory, AddingASubstringLeavesListBoxListAndField) {
  SetList(&At(200).substrings[0], {"mail"});
  Click(Item(page, 200));
  // The address is kept as well as the strings: an equal address afterwards shows that the old
  // block was not exchanged for a copy.
  const BYTE* before = At(200).substrings[0].data;
  TypeText(Item(page, ID_SUBSTRING_ENTRY), "news");
  {
    FailingAllocation failing;
    Click(Item(page, ID_SUBSTRING_ADD));
    // Without a refused call the case would pass even if the click had never tried to build a
    // list.
    EXPECT_GT(failing.refused(), 0);
  }
  EXPECT_EQ(Items(Item(page, ID_SUBSTRING_LIST)), std::vector<std::string>{"mail"});
  EXPECT_EQ(At(200).substrings[0].data, before);
  EXPECT_EQ(Strings(At(200).substrings[0]), std::vector<std::string>{"mail"});
  EXPECT_EQ(Text(Item(page, ID_SUBSTRING_ENTRY)), "news");
}

TEST_F(WithoutMemory, DeletingASubstringPutsItBack) {
  SetList(&At(200).substrings[0], {"news", "mail"});
  Click(Item(page, 200));
  HWND list = Item(page, ID_SUBSTRING_LIST);
  ClickItem(list, 1);
  {
    FailingAllocation failing;
    Key(list, 0, VK_DELETE);
  }
  EXPECT_EQ(Items(list), (std::vector<std::string>{"news", "mail"}));
  // The item comes back at its old index 1 and is selected again, as it was before the key.
  EXPECT_EQ(Selected(list), std::vector<int>{1});
  EXPECT_EQ(Strings(At(200).substrings[0]), (std::vector<std::string>{"news", "mail"}));
}

TEST_F(WithoutMemory, ASelectionKeepsTheTitleListAndTheBoxShowsIt) {
  SetList(&At(200).titles[0], {"Mail"});
  Click(Item(page, 200));
  HWND box = Item(page, ID_SWITCHLIST);
  std::vector<std::string> items = Items(box);
  // The positions are looked up because the box may hold other windows too, in an order the case
  // does not set.
  int news = (int)(std::find(items.begin(), items.end(), "News") - items.begin());
  int mail = (int)(std::find(items.begin(), items.end(), "Mail") - items.begin());
  {
    FailingAllocation failing;
    ClickItem(box, news);
  }
  EXPECT_EQ(Strings(At(200).titles[0]), std::vector<std::string>{"Mail"});
  EXPECT_EQ(Selected(box), std::vector<int>{mail});
}

class ObjectsWithoutMemory : public ObjectsTest {};

TEST_F(ObjectsWithoutMemory, DropAddAndDeleteKeepTheOldObjectList) {
  Drop({{kFileRmf, "C:\\d\\", "kept"}, {kFileRmf, "C:\\d\\", "chosen"}});
  const BYTE* before = Entry().data;
  ASSERT_NE(before, nullptr);
  Answer({true, {"C:\\d\\added"}});
  ClickItem(box, 1);
  {
    FailingAllocation failing;
    Drop({{kFileRmf, "C:\\d\\", "dropped"}});
    WinSendMsg(box, WM_COMMAND, MPFROMSHORT(CMD_OBJECT_ADD), 0);
    Pump();
    Key(box, 0, VK_DELETE);
    // The drop, the add and the delete each have to meet at least one refusal, hence three or
    // more.
    EXPECT_GE(failing.refused(), 3);
  }
  // The dialog was still shown once, so the add failed only after a file had been chosen.
  EXPECT_EQ(requests.size(), 1u);
  EXPECT_EQ(Items(box), (std::vector<std::string>{"C:\\d\\kept", "C:\\d\\chosen"}));
  EXPECT_EQ(Selected(box), std::vector<int>{1});
  EXPECT_EQ(Entry().data, before);
  EXPECT_EQ(Handles(Entry()).size(), 2u);
}

}  // namespace
}  // namespace pages_test
