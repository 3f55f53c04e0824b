// Leave watching: what SwitchToWindows enters in the hook's table, where,
// and what the hook then does when the pointer leaves the window.
#include <gtest/gtest.h>

#include "engine_fixture.h"

namespace engine_test {
namespace {

class LeaveWatch : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    editor = AddProgram("Editor", {100, 100, 200, 100});
    mail = AddProgram("Mail", {400, 300, 200, 100});
    md->move_pointer(512, 700);
    Start();
  }
  void Switch(const char* title, BYTE options) {
    CONFIGBLOCK t = {};
    SetList(&t, {title});
    CONFIGBLOCK none = {};
    SwitchToWindows(&t, &none, options);
    FreeBlock(&t);
  }
  std::vector<std::pair<HWND, BYTE>> Table() const {
    std::vector<std::pair<HWND, BYTE>> out;
    for (LONG i = 0; i < LEAVE_WATCH_CAPACITY && LeaveWatchTable[i].hwnd; i++)
      out.push_back({LeaveWatchTable[i].hwnd, LeaveWatchTable[i].flags});
    return out;
  }
  WindowId editor = 0, mail = 0;
};

TEST_F(LeaveWatch, OptionsBecomeFlagsInEntriesBehindTheLastOne) {
  HWND e = HwndOf("Editor"), m = HwndOf("Mail");
  Switch("Editor", WO_MINIMIZE_ON_LEAVE);
  Switch("Mail", WO_PUSH_BACK_ON_LEAVE | WO_TO_POINTER);
  EXPECT_EQ(Table(), (std::vector<std::pair<HWND, BYTE>>{{e, LW_MINIMIZE_ON_LEAVE}, {m, LW_PUSH_BACK_ON_LEAVE}}));
  // A window watched again keeps one entry, with its latest options; bits
  // the engine does not own stay as they were.
  LeaveWatchTable[0].flags |= 0x80 | LW_ENTERED;
  Switch("Editor", WO_MINIMIZE_ON_LEAVE | WO_PUSH_BACK_ON_LEAVE);
  EXPECT_EQ(Table(), (std::vector<std::pair<HWND, BYTE>>{{e, 0x80 | LW_MINIMIZE_ON_LEAVE | LW_PUSH_BACK_ON_LEAVE},
                                                          {m, LW_PUSH_BACK_ON_LEAVE}}));
  // Bring to pointer alone watches nothing.
  AddProgram("Other");
  Switch("Other", WO_TO_POINTER);
  EXPECT_EQ(Table().size(), 2u);
}

TEST_F(LeaveWatch, AFullTableKeepsItsEndingEntry) {
  std::vector<std::string> titles;
  for (int i = 0; i < LEAVE_WATCH_CAPACITY + 5; i++) {
    titles.push_back("W" + std::to_string(i));
    AddProgram(titles.back());
  }
  for (const std::string& t : titles) Switch(t.c_str(), WO_MINIMIZE_ON_LEAVE);
  auto table = Table();
  ASSERT_EQ(table.size(), (size_t)LEAVE_WATCH_CAPACITY - 1);
  EXPECT_EQ(LeaveWatchTable[LEAVE_WATCH_CAPACITY - 1].hwnd, NULLHANDLE);
  EXPECT_EQ(table.front().first, HwndOf("W0"));
  EXPECT_EQ(table.back().first, HwndOf(titles.back()));  // the latest replaces the last
}

TEST_F(LeaveWatch, LeavingAWatchedWindowMinimizesOrPushesItBack) {
  Switch("Editor", WO_MINIMIZE_ON_LEAVE);
  Switch("Mail", WO_PUSH_BACK_ON_LEAVE);
  // The pointer has not been inside either window: nothing happens yet.
  MoveTo(900, 50);
  EXPECT_EQ(Table().size(), 2u);
  MoveTo(150, 150);  // into Editor
  EXPECT_TRUE(LeaveWatchTable[0].flags & LW_ENTERED);
  md->clear_log();
  MoveTo(450, 350);  // out of Editor, into Mail
  EXPECT_EQ(Logged(Kind::kMinimized), std::vector<WindowId>{editor});
  EXPECT_EQ(Table().size(), 1u);
  MoveTo(900, 50);  // out of Mail
  EXPECT_EQ(md->stacking().front(), mail);
  EXPECT_TRUE(Table().empty());
}

}  // namespace
}  // namespace engine_test
