// The dialog's keyboard: Tab and arrow order, mnemonics, and what a radio
// group and the Help button do when chosen.
#include "dialog_fixture.h"

namespace dialogtest {
namespace {

using pmtest::Expected;
using pmtest::kMp1;
using pmtest::kPosted;
using pmtest::kSent;

TEST_F(DialogTest, TabAndArrowKeysMoveTheFocus) {
  ASSERT_NE(load(), 0u);
  struct Step {
    USHORT vk;
    USHORT flags;
    ULONG focus;     // the item focused after the key
    ULONG position;  // the radio button checked after it, 0 for none
  };
  const Step steps[] = {
      {VK_DOWN, 0, ID_RADIO_BOTTOM, ID_RADIO_BOTTOM},  // an auto radio button reached by arrow selects itself
      {VK_DOWN, 0, ID_RADIO_LEFT, ID_RADIO_LEFT},
      {VK_DOWN, 0, ID_RADIO_TOP, ID_RADIO_TOP},        // wraps in the group
      {VK_UP, 0, ID_RADIO_LEFT, ID_RADIO_LEFT},
      {VK_TAB, 0, ID_CHECK_ENABLED, ID_RADIO_LEFT},    // Tab leaves the group
      {VK_DOWN, 0, ID_CHECK_SOUND, ID_RADIO_LEFT},     // check boxes are not checked by arrows
      {VK_TAB, 0, DID_OK, ID_RADIO_LEFT},
      {VK_TAB, 0, DID_CANCEL, ID_RADIO_LEFT},
      {VK_TAB, 0, ID_HELP, ID_RADIO_LEFT},
      {VK_TAB, 0, ID_RADIO_TOP, ID_RADIO_LEFT},        // wraps to the first tab item
      {VK_BACKTAB, 0, ID_HELP, ID_RADIO_LEFT},
      {VK_TAB, KC_SHIFT, DID_CANCEL, ID_RADIO_LEFT},
  };
  for (const Step& s : steps) {
    vkey(s.vk, s.flags);
    EXPECT_EQ(focus(), item(s.focus)) << "after vk " << s.vk;
    for (ULONG id : {ID_RADIO_TOP, ID_RADIO_BOTTOM, ID_RADIO_LEFT})
      EXPECT_EQ(check(id), id == s.position ? 1u : 0u) << "radio " << id << " after vk " << s.vk;
  }
  EXPECT_EQ(check(ID_CHECK_SOUND), 0u);
}

TEST_F(DialogTest, MnemonicsChooseTheirItem) {
  ASSERT_NE(load(), 0u);
  struct Case {
    USHORT character;
    USHORT flags;
    ULONG focus;
  };
  const Case cases[] = {
      {'b', KC_CHAR, ID_RADIO_BOTTOM},           // any case
      {'E', KC_CHAR, ID_CHECK_ENABLED},
      {'s', KC_CHAR | KC_ALT, ID_CHECK_SOUND},   // with Alt as well
      {'n', KC_CHAR, DID_OK},                    // a static text hands on to the next tab item
      {'x', KC_CHAR, DID_OK},                    // no item: nothing moves
  };
  for (const Case& c : cases) {
    key(c.flags, c.character);
    EXPECT_EQ(focus(), item(c.focus)) << static_cast<char>(c.character);
  }
  EXPECT_EQ(check(ID_RADIO_BOTTOM), 1u);
  EXPECT_EQ(check(ID_CHECK_ENABLED), 1u);
  EXPECT_EQ(check(ID_CHECK_SOUND), 1u);
  EXPECT_EQ(WinSendMsg(item(DID_CANCEL), WM_MATCHMNEMONIC, MPFROMSHORT('C'), nullptr), nullptr)
      << "a text without ~ has no mnemonic";
}

TEST_F(DialogTest, ClickingARadioButtonUnchecksItsGroup) {
  ASSERT_NE(load(), 0u);
  WinSendDlgItemMsg(dlg, ID_RADIO_TOP, BM_SETCHECK, MPFROMSHORT(1), nullptr);
  log().clear();
  WinSendDlgItemMsg(dlg, ID_RADIO_BOTTOM, BM_CLICK, MPFROMSHORT(FALSE), nullptr);
  static const Expected BM_CLICK_radio_seq[] = {
      {BM_CLICK, kSent, "bottom"},
      {WM_QUERYDLGCODE, kSent, "top"},
      {BM_SETCHECK, kSent | kMp1, "top", 0},
      {WM_QUERYDLGCODE, kSent, "left"},
      {BM_SETCHECK, kSent | kMp1, "left", 0},
      {WM_CONTROL, kSent | kMp1, "dialog", (BN_CLICKED << 16) | ID_RADIO_BOTTOM},
      {0}};
  CHECK_SEQUENCE(BM_CLICK_radio_seq);
  EXPECT_EQ(check(ID_RADIO_TOP), 0u);
  EXPECT_EQ(check(ID_RADIO_BOTTOM), 1u);
}

TEST_F(DialogTest, HelpButtonPostsHelpWithoutTakingTheFocus) {
  ASSERT_NE(load(), 0u);
  pmtest::pump(hab);
  HWND before = focus();
  HWND help = item(ID_HELP);
  log().clear();
  WinSendMsg(help, WM_BUTTON1DOWN, MPFROM2SHORT(3, 3), nullptr);
  WinSendMsg(help, WM_BUTTON1UP, MPFROM2SHORT(3, 3), nullptr);
  pmtest::pump(hab);
  EXPECT_EQ(focus(), before) << "BS_NOPOINTERFOCUS";
  static const Expected help_click_seq[] = {
      {WM_BUTTON1DOWN, kSent, "help"},
      {WM_BUTTON1UP, kSent, "help"},
      {WM_HELP, kPosted | kMp1, "dialog", ID_HELP},
      {WM_PAINT, kPosted | pmtest::kOptional, "help"},
      {0}};
  CHECK_SEQUENCE(help_click_seq);
}

}  // namespace
}  // namespace dialogtest
