// The switch list in the SWBLOCK layout, and switching to programs.
#include <cstring>

#include "pm_fixture.h"

namespace pmtest {
namespace {

ULONG read_ulong(const std::vector<BYTE>& b, size_t offset) {
  ULONG v;
  std::memcpy(&v, b.data() + offset, sizeof v);
  return v;
}

class SwitchListTest : public PmTest {
 protected:
  void SetUp() override {
    PmTest::SetUp();
    editor = desk().add_program("Editor - notes.txt", {100, 100, 300, 200});
    frame = make_frame("Quenvale");
  }
  os2::desktop::WindowId editor = 0;
  HWND frame = 0;
};

TEST_F(SwitchListTest, BlockBytesSitAtTheDocumentedOffsets) {
  ASSERT_EQ(WinQuerySwitchList(hab, nullptr, 0), 2u) << "with no buffer: the number of entries";
  std::vector<BYTE> buf(4 + 2 * 100, 0xcc);
  ASSERT_EQ(WinQuerySwitchList(hab, reinterpret_cast<PSWBLOCK>(buf.data()), static_cast<ULONG>(buf.size())), 2u);
  EXPECT_EQ(read_ulong(buf, 0), 2u) << "count at offset 0";
  // Entry k starts at 4 + 100k: hswitch, then SWCNTRL with hwnd first and
  // the 64-byte title at offset 28 of SWCNTRL.
  const char* titles[] = {"Editor - notes.txt", "Quenvale"};
  for (size_t k = 0; k < 2; ++k) {
    size_t entry = 4 + 100 * k;
    HSWITCH hswitch = read_ulong(buf, entry);
    HWND hwnd = read_ulong(buf, entry + 4);
    EXPECT_NE(hswitch, 0u);
    EXPECT_STREQ(reinterpret_cast<const char*>(buf.data() + entry + 4 + 28), titles[k]);
    EXPECT_EQ(WinQuerySwitchHandle(hwnd, 0), hswitch);
    SWCNTRL ctl;
    ASSERT_EQ(WinQuerySwitchEntry(hswitch, &ctl), 0u);
    EXPECT_EQ(ctl.hwnd, hwnd);
  }
  EXPECT_EQ(static_cast<HWND>(read_ulong(buf, 104 + 4)), frame);
}

TEST_F(SwitchListTest, ShortBufferGetsOnlyWholeEntries) {
  std::vector<BYTE> buf(4 + 150, 0xcc);
  ASSERT_EQ(WinQuerySwitchList(hab, reinterpret_cast<PSWBLOCK>(buf.data()), static_cast<ULONG>(buf.size())), 1u);
  EXPECT_EQ(read_ulong(buf, 0), 1u);
  EXPECT_EQ(buf[104], 0xcc) << "nothing written past the one whole entry";
  EXPECT_EQ(WinQuerySwitchList(hab, reinterpret_cast<PSWBLOCK>(buf.data()), 3), 0u) << "no room for the count";
}

TEST_F(SwitchListTest, TitlesFollowTheWindowAndTheProgram) {
  desk().set_program_title(editor, "Editor - todo.txt");
  WinSetWindowText(frame, "Renamed");
  std::vector<BYTE> buf(4 + 200);
  WinQuerySwitchList(hab, reinterpret_cast<PSWBLOCK>(buf.data()), static_cast<ULONG>(buf.size()));
  auto* block = reinterpret_cast<PSWBLOCK>(buf.data());
  EXPECT_STREQ(block->aswentry[0].swctl.szSwtitle, "Editor - todo.txt");
  EXPECT_STREQ(block->aswentry[1].swctl.szSwtitle, "Renamed");
  desk().remove_program(editor);
  EXPECT_EQ(WinQuerySwitchList(hab, nullptr, 0), 1u);
  EXPECT_NE(WinQuerySwitchEntry(block->aswentry[0].hswitch, &block->aswentry[0].swctl), 0u)
      << "the entry of a program that went away";
}

TEST_F(SwitchListTest, SwitchingRestoresRaisesAndActivates) {
  WinSetWindowPos(frame, 0, 30, 30, 300, 200, SWP_MOVE | SWP_SIZE | SWP_SHOW | SWP_MINIMIZE);
  WinSetWindowPos(frame, HWND_BOTTOM, 0, 0, 0, 0, SWP_ZORDER);
  HSWITCH ours = WinQuerySwitchHandle(frame, 0);
  ASSERT_EQ(WinSwitchToProgram(ours), 0u);
  SWP swp;
  WinQueryWindowPos(frame, &swp);
  EXPECT_FALSE(swp.fl & SWP_MINIMIZE);
  EXPECT_EQ(swp.x, 30);
  EXPECT_EQ(WinQueryActiveWindow(HWND_DESKTOP), frame);
  EXPECT_EQ(desk().stacking().back(), desk().surfaces().at(0));

  desk().set_foreign_state(editor, os2::desktop::WindowState::kMinimized);
  HSWITCH theirs = WinQuerySwitchHandle(WinQueryWindow(HWND_DESKTOP, QW_BOTTOM), 0);
  ASSERT_NE(theirs, 0u);
  ASSERT_EQ(WinSwitchToProgram(theirs), 0u);
  EXPECT_EQ(desk().active_window(), editor);
  EXPECT_EQ(desk().foreign_program(editor)->state, os2::desktop::WindowState::kNormal);
  EXPECT_NE(WinSwitchToProgram(0x1bad0001), 0u);
}

}  // namespace
}  // namespace pmtest
