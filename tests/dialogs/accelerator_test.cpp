// The frame's accelerator table from the program's resources: keys become
// WM_COMMAND to the client as they leave the queue; other keys pass as
// they are.
#include "dialog_fixture.h"
#include "pm/frame_resources.h"

namespace dialogtest {
namespace {

using pmtest::Expected;
using pmtest::kMp1;
using pmtest::kMp2;
using pmtest::kPosted;

TEST_F(DialogTest, AcceleratorKeysBecomeCommands) {
  HWND client = 0;
  HWND frame = make_frame("Main", 0xC913, &client);  // FCF_ACCELTABLE | FCF_ICON among them
  ASSERT_NE(frame, 0u);
  log().name(client, "client");
  struct Case {
    USHORT flags;
    USHORT character, vk;
    ULONG msg;      // what the client receives
    ULONG command;  // its mp1 when a command
  };
  const Case cases[] = {
      {KC_CHAR | KC_ALT, 'w', 0, WM_COMMAND, CMD_WINDOWS},
      {KC_CHAR | KC_ALT, 'W', 0, WM_COMMAND, CMD_WINDOWS},  // either case
      {KC_VIRTUALKEY, 0, VK_F11, WM_COMMAND, CMD_F11},
      {KC_CHAR | KC_CTRL, 'x', 0, WM_COMMAND, CMD_EXIT},
      {KC_CHAR, 'w', 0, WM_CHAR, 0},                         // Alt is part of the key
      {KC_VIRTUALKEY | KC_SHIFT, 0, VK_F11, WM_CHAR, 0},     // so is Shift
      {KC_CHAR | KC_ALT | KC_KEYUP, 'w', 0, WM_CHAR, 0},     // releases are no commands
  };
  for (const Case& c : cases) {
    log().clear();
    WinPostMsg(client, WM_CHAR, MPFROMSH2CH(c.flags, 1, 0), MPFROM2SHORT(c.character, c.vk));
    pmtest::pump(hab);
    bool command = c.msg == WM_COMMAND;
    const Expected seq[] = {
        {c.msg, kPosted | (command ? kMp1 | kMp2 : 0u), "client", c.command, CMDSRC_ACCELERATOR}, {0}};
    pmtest::check_sequence(seq, "accelerator", __FILE__, __LINE__);
  }
  EXPECT_TRUE(os2::pm::frame_icon(frame).valid()) << "FCF_ICON loads the icon of the same id";
  WinDestroyWindow(frame);
}

}  // namespace
}  // namespace dialogtest
