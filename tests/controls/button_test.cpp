// Buttons as a state table: for each style, the check state after set-up,
// after a pointer click, after the space key and after BM_SETCHECK, and
// the notifications the owner heard on the way.
#include "pm_fixture.h"

namespace controltest {
namespace {

using pmtest::Expected;
using pmtest::kMp1;
using pmtest::kPosted;
using pmtest::kSent;

// Each button is a child, with id 7, of the client of a frame of its own. That client is also the
// button's owner, so whatever the button reports shows up in the log under the client's handle.
class ButtonTest : public pmtest::PmTest {
 protected:
  // Overwrites client with the new frame's client, so notifications() counts for the button made
  // last and not for earlier ones.
  HWND make_button(ULONG style, const char* text = "~Button") {
    HWND frame = make_frame("Buttons", FCF_TITLEBAR, &client);
    frames.push_back(frame);
    log().name(client, "owner");
    HWND b = WinCreateWindow(client, WC_BUTTON, text, WS_VISIBLE | style, 10, 10, 80, 20, client, HWND_TOP, 7,
                             nullptr, nullptr);
    log().name(b, "button");
    return b;
  }
  // The frames go before the base fixture is taken down, and each takes its client and button with
  // it.
  void TearDown() override {
    for (HWND f : frames) WinDestroyWindow(f);
    PmTest::TearDown();
  }
  // Adds one for each log entry since the last clear that has this message at the owner, whether
  // it was sent or posted.
  int notifications(ULONG msg) const {
    int n = 0;
    for (const auto& e : log().entries()) n += e.hwnd == client && e.msg == msg;
    return n;
  }
  ULONG check(HWND b) const { return LONGFROMMR(WinSendMsg(b, BM_QUERYCHECK, nullptr, nullptr)); }
  // The sent messages are handled before WinSendMsg returns. A WM_COMMAND is posted, so the pump
  // is needed for it to reach the owner.
  void click(HWND b) {
    WinSendMsg(b, WM_BUTTON1DOWN, MPFROM2SHORT(5, 5), nullptr);
    WinSendMsg(b, WM_BUTTON1UP, MPFROM2SHORT(5, 5), nullptr);
    pmtest::pump(hab);
  }
  void space(HWND b) {
    WinSendMsg(b, WM_CHAR, MPFROMSH2CH(KC_VIRTUALKEY, 1, 0), MPFROM2SHORT(0, VK_SPACE));
    WinSendMsg(b, WM_CHAR, MPFROMSH2CH(KC_VIRTUALKEY | KC_KEYUP, 1, 0), MPFROM2SHORT(0, VK_SPACE));
    pmtest::pump(hab);
  }

  HWND client = 0;
  std::vector<HWND> frames;
};

// Traced for auto3state: the click takes 0 to 1, space takes 1 to 2, BM_SETCHECK answers the old 2
// and leaves 1. An auto radio button stays at 1 when pressed again. The two notifications in each
// row are one for the click and one for space, so BM_SETCHECK must add none.
TEST_F(ButtonTest, CheckStateByStyle) {
  struct Row {
    const char* name;
    ULONG style;
    ULONG after_click, after_key, old_on_set;
    int clicked;   // WM_CONTROL BN_CLICKED heard by the owner
    int commands;  // WM_COMMAND heard by the owner
  };
  const Row rows[] = {
      {"push", BS_PUSHBUTTON, 0, 0, 0, 0, 2},
      {"check", BS_CHECKBOX, 0, 0, 0, 2, 0},  // a plain check box only tells
      {"autocheck", BS_AUTOCHECKBOX, 1, 0, 0, 2, 0},
      {"radio", BS_RADIOBUTTON, 0, 0, 0, 2, 0},
      {"autoradio", BS_AUTORADIOBUTTON, 1, 1, 1, 2, 0},
      {"auto3state", BS_AUTO3STATE, 1, 2, 2, 2, 0},
  };
  for (const Row& r : rows) {
    HWND b = make_button(r.style);
    // Messages from creating the button must not count towards the row.
    log().clear();
    EXPECT_EQ(check(b), 0u) << r.name << " after set-up";
    click(b);
    EXPECT_EQ(check(b), r.after_click) << r.name << " after click";
    space(b);
    EXPECT_EQ(check(b), r.after_key) << r.name << " after space";
    EXPECT_EQ(LONGFROMMR(WinSendMsg(b, BM_SETCHECK, MPFROMSHORT(1), nullptr)), r.old_on_set) << r.name;
    EXPECT_EQ(check(b), 1u) << r.name << " after BM_SETCHECK";
    EXPECT_EQ(notifications(WM_CONTROL), r.clicked) << r.name;
    EXPECT_EQ(notifications(WM_COMMAND), r.commands) << r.name;
  }
}

TEST_F(ButtonTest, PushButtonCommandsAndItsLimits) {
  HWND b = make_button(BS_PUSHBUTTON);
  log().clear();
  WinSendMsg(b, BM_CLICK, MPFROMSHORT(TRUE), nullptr);
  pmtest::pump(hab);
  static const Expected BM_CLICK_push_seq[] = {
      {BM_CLICK, kSent, "button"},
      {WM_COMMAND, kPosted | kMp1 | pmtest::kMp2, "owner", 7, CMDSRC_PUSHBUTTON},
      {WM_PAINT, kPosted | pmtest::kOptional, "button"},
      {0}};
  CHECK_SEQUENCE(BM_CLICK_push_seq);

  // A press that ends outside the button, and any click while disabled, do nothing.
  log().clear();
  WinSendMsg(b, WM_BUTTON1DOWN, MPFROM2SHORT(5, 5), nullptr);
  // The button is 80 wide, so x 500 lies well outside it.
  WinSendMsg(b, WM_BUTTON1UP, MPFROM2SHORT(500, 5), nullptr);
  WinEnableWindow(b, FALSE);
  WinSendMsg(b, BM_CLICK, MPFROMSHORT(TRUE), nullptr);
  click(b);
  pmtest::pump(hab);
  EXPECT_EQ(notifications(WM_COMMAND), 0);
  EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), b) << "the first press took the focus";

  EXPECT_EQ(LONGFROMMR(WinSendMsg(b, WM_QUERYDLGCODE, nullptr, nullptr)) & DLGC_DEFAULT, 0u);
  WinSendMsg(b, BM_SETDEFAULT, MPFROMSHORT(TRUE), nullptr);
  EXPECT_NE(LONGFROMMR(WinSendMsg(b, WM_QUERYDLGCODE, nullptr, nullptr)) & DLGC_DEFAULT, 0u);
}

TEST_F(ButtonTest, DoubleClickOnARadioButtonTellsTheOwner) {
  HWND b = make_button(BS_AUTORADIOBUTTON);
  log().clear();
  WinSendMsg(b, WM_BUTTON1DBLCLK, MPFROM2SHORT(5, 5), nullptr);
  // No pump is needed here: WM_CONTROL is sent, so it is logged before WinSendMsg returns. Its
  // first parameter holds the notification code in the high half and the button's id 7 in the low
  // half.
  static const Expected dblclk_seq[] = {
      {WM_BUTTON1DBLCLK, kSent, "button"},
      {WM_CONTROL, kSent | kMp1, "owner", (BN_DBLCLICKED << 16) | 7},
      {0}};
  CHECK_SEQUENCE(dblclk_seq);
}

}  // namespace
}  // namespace controltest
