// Spin buttons in a dialog: limits, setting values inside and outside
// them, wrapping at both ends, the order of the notices for one arrow
// press (pointer or key), typed values, the repeat of a held arrow on the
// manual clock, and an owner that answers the arrows as the Options page
// does.
#include "fields_fixture.h"

namespace fieldtest {
namespace {

using pmtest::Expected;
using pmtest::kMp1;
using pmtest::kSent;

// Builds the mp1 that a WM_CONTROL notice carries: the control's id in the low 16 bits, the notice
// code in the high 16. Id 700 with code 2 gives 2 * 65536 + 700 = 131772. The cast comes before
// the shift so that a large code is not shifted into the sign of an int.
constexpr uintptr_t control(USHORT id, USHORT code) { return (static_cast<uintptr_t>(code) << 16) | id; }

// The tests share one pattern: set a spin button up, clear the log, act through the pointer, keys
// or messages, then compare the logged notice codes and the value. A notice left in the log from
// an earlier step would show up in the next comparison, so where the log is cleared matters.
class SpinButtonTest : public FieldsTest {
 protected:
  // The manual clock moves on; every message that falls due is logged and dispatched.
  void advance(uint64_t ms) {
    os2::pm::test::advance(ms, hab, [](HAB h) { pmtest::pump(h); });
  }
  // Limits go in before the value, because a value outside the limits in force is refused. The log
  // is cleared last, so the SPBN_CHANGE from this set-up is not counted by the test.
  HWND spin_with(ULONG id, LONG lower, LONG upper, LONG current) {
    send(id, SPBM_OVERRIDESETLIMITS, MPFROMLONG(upper), MPFROMLONG(lower));
    send(id, SPBM_SETCURRENTVALUE, MPFROMLONG(current));
    log().clear();
    return item(id);
  }
  // The middle of an arrow button, in the spin button's coordinates.
  POINTL arrow(HWND spin, bool up) const {
    RECTL r = rect_of(spin);
    // PM's y axis runs upwards, so the up arrow is the upper half. With a height of 20 the points
    // are y = 15 for up and y = 5 for down.
    return {r.xRight - 5, up ? r.yTop * 3 / 4 : r.yTop / 4};
  }
  // Press and release each pump the queue, so the notices are already logged on return. The log is
  // not cleared here: codes from several clicks add up.
  void click_arrow(HWND spin, bool up) {
    POINTL p = arrow(spin, up);
    point_at(spin, p.x, p.y);
    press();
    release();
  }
  // Gives the notice codes one control sent to the dialog, oldest first. Other messages, and
  // notices from other controls, are passed over, so a test can compare the whole list.
  std::vector<USHORT> codes_from(USHORT id) const {
    std::vector<USHORT> codes;
    for (const auto& e : log().entries())
      if (e.hwnd == dlg && e.msg == WM_CONTROL && SHORT1FROMMP(e.mp1) == id) codes.push_back(SHORT2FROMMP(e.mp1));
    return codes;
  }
};

TEST_F(SpinButtonTest, LimitsAndCurrentValue) {
  ASSERT_NE(load(), 0u);
  // Starting from -1 shows that the query really wrote the two zeros.
  LONG upper = -1, lower = -1;
  EXPECT_TRUE(LONGFROMMR(send(ID_DELAY, SPBM_QUERYLIMITS, &upper, &lower)));
  EXPECT_EQ(upper, 0);
  EXPECT_EQ(lower, 0);
  EXPECT_EQ(value(ID_DELAY), 0);
  EXPECT_TRUE(LONGFROMMR(send(ID_DELAY, SPBM_OVERRIDESETLIMITS, MPFROMLONG(10000), MPFROMLONG(0))));
  send(ID_DELAY, SPBM_QUERYLIMITS, &upper, &lower);
  EXPECT_EQ(upper, 10000);
  EXPECT_EQ(lower, 0);
  EXPECT_FALSE(LONGFROMMR(send(ID_DELAY, SPBM_SETLIMITS, MPFROMLONG(1), MPFROMLONG(5)))) << "upper below lower";
  log().clear();

  struct Row {
    LONG set;
    BOOL accepted;
    LONG after;
  };
  // The order of the rows matters: the two refused values must leave the 0 that the third row set.
  const Row rows[] = {{300, TRUE, 300}, {10000, TRUE, 10000}, {0, TRUE, 0}, {10001, FALSE, 0}, {-1, FALSE, 0}};
  for (const Row& r : rows) {
    log().clear();
    EXPECT_EQ(LONGFROMMR(send(ID_DELAY, SPBM_SETCURRENTVALUE, MPFROMLONG(r.set))), static_cast<ULONG>(r.accepted))
        << r.set;
    EXPECT_EQ(value(ID_DELAY), r.after) << r.set;
    EXPECT_EQ(codes_from(ID_DELAY).size(), r.accepted ? 1u : 0u) << "SPBN_CHANGE only for a value taken: " << r.set;
  }
  send(ID_DELAY, SPBM_SETCURRENTVALUE, MPFROMLONG(2500));
  EXPECT_EQ(text(ID_DELAY), "2500");
  WinSetDlgItemText(dlg, ID_DELAY, "1200");  // as if typed: taken by a query with update
  EXPECT_EQ(value(ID_DELAY), 2500);
  LONG typed = 0;
  EXPECT_TRUE(LONGFROMMR(send(ID_DELAY, SPBM_QUERYVALUE, &typed, nullptr)));
  EXPECT_EQ(typed, 1200);
  // mp1 is the upper limit and mp2 the lower. The value is 1200 by now, above the new upper limit,
  // so it is pulled down to 1000.
  send(ID_DELAY, SPBM_SETLIMITS, MPFROMLONG(1000), MPFROMLONG(100));
  EXPECT_EQ(value(ID_DELAY), 1000) << "new limits keep the value inside";
}

TEST_F(SpinButtonTest, SpinningWrapsAtBothEnds) {
  ASSERT_NE(load(), 0u);
  struct Row {
    LONG start;
    ULONG msg;
    LONG count;
    LONG after;
  };
  // The range 0..1000 holds 1001 values, so 1001 steps up from 0 end at 0 again. 999 up 3 goes
  // 1000, 0, 1; 1 down 2 goes 0, 1000.
  const Row rows[] = {
      {1000, SPBM_SPINUP, 1, 0},   {0, SPBM_SPINDOWN, 1, 1000}, {999, SPBM_SPINUP, 3, 1},
      {500, SPBM_SPINUP, 1, 501},  {1, SPBM_SPINDOWN, 2, 1000}, {0, SPBM_SPINUP, 1001, 0},
  };
  for (const Row& r : rows) {
    spin_with(ID_MARGIN, 0, 1000, r.start);
    EXPECT_TRUE(LONGFROMMR(send(ID_MARGIN, r.msg, MPFROMLONG(r.count))));
    EXPECT_EQ(value(ID_MARGIN), r.after) << r.start << (r.msg == SPBM_SPINUP ? " up " : " down ") << r.count;
    // One spin message gives one SPBN_CHANGE whatever its count, and no arrow or end notice.
    EXPECT_EQ(codes_from(ID_MARGIN), (std::vector<USHORT>{SPBN_CHANGE}));
  }
}

TEST_F(SpinButtonTest, OneArrowPressChangesThenTellsTheArrowThenEnds) {
  ASSERT_NE(load(), 0u);
  HWND spin = spin_with(ID_DELAY, 0, 10000, 300);
  POINTL up = arrow(spin, true);
  point_at(spin, up.x, up.y);
  log().clear();
  press();
  // The first field had the focus: the press moves it here first.
  std::vector<USHORT> codes = codes_from(ID_DELAY);
  EXPECT_EQ(codes, (std::vector<USHORT>{SPBN_SETFOCUS, SPBN_CHANGE, SPBN_UPARROW}));
  EXPECT_EQ(value(ID_DELAY), 301);
  log().clear();
  release();
  static const Expected arrow_release_seq[] = {
      {WM_CONTROL, kSent | kMp1, "dialog", control(ID_DELAY, SPBN_ENDSPIN)}, {0}};
  CHECK_SEQUENCE(arrow_release_seq);

  // The spin button has the focus now, so no SPBN_SETFOCUS comes first. The list expected below
  // also lacks the earlier SPBN_ENDSPIN, so it relies on CHECK_SEQUENCE having emptied the log.
  click_arrow(spin, false);
  EXPECT_EQ(codes_from(ID_DELAY), (std::vector<USHORT>{SPBN_CHANGE, SPBN_DOWNARROW, SPBN_ENDSPIN}));
  EXPECT_EQ(value(ID_DELAY), 300);
}

TEST_F(SpinButtonTest, UpAndDownKeysSpinLikeTheArrows) {
  ASSERT_NE(load(), 0u);
  HWND spin = spin_with(ID_MARGIN, 0, 1000, 0);
  WinSetFocus(HWND_DESKTOP, spin);
  // Drops the notice that the focus change itself caused.
  log().clear();
  vkey(VK_DOWN);
  static const Expected down_key_seq[] = {
      {WM_CONTROL, kSent | kMp1, "dialog", control(ID_MARGIN, SPBN_CHANGE)},
      {WM_CONTROL, kSent | kMp1, "dialog", control(ID_MARGIN, SPBN_DOWNARROW)},
      {0}};
  CHECK_SEQUENCE(down_key_seq);
  EXPECT_EQ(value(ID_MARGIN), 1000) << "down from the lower limit wraps to the upper";
  vkey_up(VK_DOWN);
  static const Expected down_key_up_seq[] = {
      {WM_CONTROL, kSent | kMp1, "dialog", control(ID_MARGIN, SPBN_ENDSPIN)}, {0}};
  CHECK_SEQUENCE(down_key_up_seq);
  // The value stands at 1000, so the first up wraps to 0 and the second reaches 1. Two downs of
  // the key still end in a single SPBN_ENDSPIN, sent when it is let go.
  vkey(VK_UP);
  vkey(VK_UP);  // the keyboard repeats a held key as more downs
  vkey_up(VK_UP);
  EXPECT_EQ(codes_from(ID_MARGIN),
            (std::vector<USHORT>{SPBN_CHANGE, SPBN_UPARROW, SPBN_CHANGE, SPBN_UPARROW, SPBN_ENDSPIN}));
  EXPECT_EQ(value(ID_MARGIN), 1);
}

TEST_F(SpinButtonTest, TypedValueIsTakenWhenQueriedOrOnLeaving) {
  ASSERT_NE(load(), 0u);
  HWND spin = spin_with(ID_DELAY, 0, 10000, 300);
  WinSetFocus(HWND_DESKTOP, spin);  // selects the shown value: typing replaces it
  log().clear();
  type("25x00");
  EXPECT_EQ(text(ID_DELAY), "2500") << "numeric only: the letter is refused";
  EXPECT_EQ(codes_from(ID_DELAY).size(), 4u) << "one SPBN_CHANGE per digit";

  LONG v = 0;
  // The low half of mp2 is the size of a text buffer; 0 asks for the value as a LONG. The high
  // half says whether typed text is taken first.
  EXPECT_TRUE(LONGFROMMR(send(ID_DELAY, SPBM_QUERYVALUE, &v, MPFROM2SHORT(0, SPBQ_DONOTUPDATE))));
  EXPECT_EQ(v, 300) << "not taken without an update";
  EXPECT_TRUE(LONGFROMMR(send(ID_DELAY, SPBM_QUERYVALUE, &v, nullptr)));  // SPBQ_UPDATEIFVALID, as the page asks
  EXPECT_EQ(v, 2500);

  type("0");  // 25000: beyond the limit
  EXPECT_FALSE(LONGFROMMR(send(ID_DELAY, SPBM_QUERYVALUE, &v, nullptr)));
  EXPECT_EQ(v, 2500) << "an invalid text leaves the value";
  EXPECT_EQ(text(ID_DELAY), "25000");
  EXPECT_FALSE(LONGFROMMR(send(ID_DELAY, SPBM_QUERYVALUE, &v, MPFROM2SHORT(0, SPBQ_ALWAYSUPDATE))));
  EXPECT_EQ(text(ID_DELAY), "2500") << "always-update shows the value again";

  // The field shows "2500" again, so two backspaces leave "25" and the 7 makes "257".
  vkey(VK_BACKSPACE);
  vkey(VK_BACKSPACE);
  type("7");  // "257"
  log().clear();
  WinSetFocus(HWND_DESKTOP, item(ID_SUBSTRING));
  // value() does not take typed text, so 257 can only have been taken by the loss of focus. That
  // also sends its SPBN_CHANGE ahead of SPBN_KILLFOCUS.
  EXPECT_EQ(value(ID_DELAY), 257) << "taken when the focus left";
  EXPECT_EQ(codes_from(ID_DELAY), (std::vector<USHORT>{SPBN_CHANGE, SPBN_KILLFOCUS}));
}

TEST_F(SpinButtonTest, HeldArrowRepeatsOnTheClock) {
  ASSERT_NE(load(), 0u);
  HWND spin = spin_with(ID_DELAY, 0, 10000, 100);
  POINTL up = arrow(spin, true);
  point_at(spin, up.x, up.y);
  press();
  EXPECT_EQ(value(ID_DELAY), 101);
  // The first repeat is due 400 ms after the press, and later ones every 80 ms: 399 + 1 ms gives
  // 102, and 240 ms more gives three steps, 105.
  advance(399);
  EXPECT_EQ(value(ID_DELAY), 101) << "no repeat before the first delay";
  advance(1);
  EXPECT_EQ(value(ID_DELAY), 102);
  advance(80 * 3);
  EXPECT_EQ(value(ID_DELAY), 105);

  POINTL away = arrow(spin, false);
  point_at(spin, away.x, away.y);  // off the held arrow: it waits
  // Two repeats fall due while the pointer is over the other arrow. The value must move neither up
  // nor down.
  advance(80 * 2);
  EXPECT_EQ(value(ID_DELAY), 105);
  point_at(spin, up.x, up.y);
  log().clear();
  release();
  EXPECT_EQ(codes_from(ID_DELAY), (std::vector<USHORT>{SPBN_ENDSPIN}));
  advance(1000);
  EXPECT_EQ(value(ID_DELAY), 105) << "nothing after the release";
}

TEST_F(SpinButtonTest, ArrowReleasedElsewhereStillEnds) {
  ASSERT_NE(load(), 0u);
  HWND spin = spin_with(ID_DELAY, 0, 10000, 100);
  POINTL up = arrow(spin, true);
  point_at(spin, up.x, up.y);
  press();
  desk().move_pointer(5, 5);
  release();  // over the desktop: the spin button hears no WM_BUTTON1UP
  log().clear();
  // 500 ms passes the first repeat at 400 and the next at 480, so a spin still running would reach
  // 103. The log was cleared after the release, so the SPBN_ENDSPIN expected below comes during
  // this wait.
  advance(500);
  EXPECT_EQ(codes_from(ID_DELAY), (std::vector<USHORT>{SPBN_ENDSPIN}));
  EXPECT_EQ(value(ID_DELAY), 101);
}

TEST_F(SpinButtonTest, OptionsPageOwnerMovesTheDelayByTenAndKeepsTheMarginFromWrappingDown) {
  ASSERT_NE(load(), 0u);
  owner().options_page = true;
  HWND delay = spin_with(ID_DELAY, 0, 10000, 300);
  HWND margin = spin_with(ID_MARGIN, 0, 1000, 0);
  // The owner's own copies must match the buttons before the first arrow.
  owner().delay = 300;
  owner().margin = 0;

  // The button steps from 300 to 301 and the owner adds 9 more, giving 310. Each click down takes
  // 1 and then 9: 310, 300, 290.
  click_arrow(delay, true);
  EXPECT_EQ(value(ID_DELAY), 310);
  EXPECT_EQ(owner().delay, 310);
  click_arrow(delay, false);
  click_arrow(delay, false);
  EXPECT_EQ(value(ID_DELAY), 290);
  EXPECT_EQ(owner().delay, 290);

  click_arrow(margin, false);  // 0 wraps to 1000, and the page spins it back up
  EXPECT_EQ(value(ID_MARGIN), 0);
  EXPECT_EQ(owner().margin, 0);
  WinSetFocus(HWND_DESKTOP, margin);
  vkey(VK_UP);
  vkey_up(VK_UP);
  EXPECT_EQ(owner().margin, 1) << "the up arrow gets no extra step";
}

TEST_F(SpinButtonTest, ArrayOfValues) {
  ASSERT_NE(load(), 0u);
  const char* days[] = {"Mon", "Tue", "Wed"};
  EXPECT_TRUE(LONGFROMMR(send(ID_MARGIN, SPBM_SETARRAY, days, MPFROMLONG(3))));
  // With an array the value is an index, here 0..2. One step down from index 0 wraps to 2, "Wed".
  send(ID_MARGIN, SPBM_SPINDOWN, MPFROMLONG(1));
  char buffer[8] = {};
  // A buffer size other than 0 makes the query return the text instead of a number.
  send(ID_MARGIN, SPBM_QUERYVALUE, buffer, MPFROM2SHORT(sizeof buffer, SPBQ_DONOTUPDATE));
  EXPECT_STREQ(buffer, "Wed");
  // Index 3 equals the count and is one past the last entry, so it is refused; 1 selects "Tue".
  EXPECT_FALSE(LONGFROMMR(send(ID_MARGIN, SPBM_SETCURRENTVALUE, MPFROMLONG(3))));
  EXPECT_TRUE(LONGFROMMR(send(ID_MARGIN, SPBM_SETCURRENTVALUE, MPFROMLONG(1))));
  EXPECT_EQ(text(ID_MARGIN), "Tue");
}

}  // namespace
}  // namespace fieldtest
