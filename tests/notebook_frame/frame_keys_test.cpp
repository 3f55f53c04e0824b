// The client window's keyboard interface: Tab, Backtab and the arrows move
// the focus through the notebook and the four buttons; a letter clicks the
// button whose mnemonic it is; Alt+Up and Alt+Down jump.
#include "frame_fixture.h"

namespace frame_test {
namespace {

using FrameKeys = FrameTest;

TEST_F(FrameKeys, TabAndBacktabWalkTheFiveChildren) {
  StartActive();
  Press(VK_UP, os2::desktop::kAlt);
  ASSERT_EQ(Focus(), Notebook());
  const ULONG forward[] = {ID_SAVE, ID_RELOAD, ID_CLEAR, ID_HELP, ID_NOTEBOOK};
  for (ULONG id : forward) {
    Press(VK_TAB);
    EXPECT_EQ(Focus(), Child(id)) << "Tab to " << id;
  }
  const ULONG backward[] = {ID_HELP, ID_CLEAR, ID_RELOAD, ID_SAVE, ID_NOTEBOOK};
  for (ULONG id : backward) {
    Press(VK_BACKTAB, os2::desktop::kShift);
    EXPECT_EQ(Focus(), Child(id)) << "Backtab to " << id;
  }
}

// The four buttons form one group; the arrows move within it.
TEST_F(FrameKeys, ArrowsMoveWithinTheButtonGroup) {
  StartActive();
  struct Row {
    ULONG from;
    USHORT key;
    ULONG to;
  };
  const Row rows[] = {
      {ID_SAVE, VK_RIGHT, ID_RELOAD}, {ID_RELOAD, VK_DOWN, ID_CLEAR}, {ID_CLEAR, VK_LEFT, ID_RELOAD},
      {ID_RELOAD, VK_UP, ID_SAVE},    {ID_HELP, VK_RIGHT, ID_SAVE},   {ID_SAVE, VK_LEFT, ID_HELP},
  };
  for (const Row& row : rows) {
    WinSetFocus(HWND_DESKTOP, Child(row.from));
    Press(row.key);
    EXPECT_EQ(Focus(), Child(row.to)) << row.from << " key " << row.key;
  }
}

TEST_F(FrameKeys, AltUpAndAltDownJumpToTheNotebookAndSave) {
  StartActive();
  Press(VK_DOWN, os2::desktop::kAlt);
  EXPECT_EQ(Focus(), Child(ID_SAVE));
  Press(VK_UP, os2::desktop::kAlt);
  EXPECT_EQ(Focus(), Notebook());
}

TEST_F(FrameKeys, ALetterOnAButtonClicksTheButtonWithThatMnemonic) {
  StartActive();
  WinSetFocus(HWND_DESKTOP, Child(ID_HELP));
  CornerConfig.Delay = 4321;
  Type('s');
  ASSERT_TRUE(std::filesystem::exists(ini())) << "s clicked Save";
  CornerConfig.Delay = 5;
  WinSetFocus(HWND_DESKTOP, Child(ID_CLEAR));
  Type('r');
  EXPECT_EQ(CornerConfig.Delay, 4321) << "r clicked Reload";
}

}  // namespace
}  // namespace frame_test
