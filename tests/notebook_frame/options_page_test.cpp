// The Options page: the delay and the corner margin shown from the
// configuration, edited with the arrows and by typing, and written through
// at once (the margin into the hook's shared variable); the place options
// and the suspension of every place.
#include <functional>

#include "frame_fixture.h"
#include "suspend.h"

namespace frame_test {
namespace {

// Drives the delay and margin fields with keys, typing and clicks, and compares what they show
// with CornerConfig. Setup makes the frame active and brings the page up with Alt+P, so each case
// begins on it. Keys go to the window with the focus, so FocusOn has to come before TypeValue or
// an arrow key. A value that a case writes into CornerConfig itself appears in the fields only
// after another Alt+P.
class OptionsPage : public FrameTest {
 protected:
  void SetUp() override {
    FrameTest::SetUp();
    editor = AddProgram("Editor");
    md->move_pointer(512, 384);
    StartActive();
    Alt('p');
    page = Page(PAGE_OPTIONS);
    ASSERT_NE(page, NULLHANDLE);
  }
  // A buffer length of 0 asks for the number itself rather than its text, and SPBQ_DONOTUPDATE
  // keeps the query from changing the field. The starting -1 remains if nothing is written, so a
  // failed query does not pass for a real value.
  LONG Shown(ULONG id) const {
    LONG value = -1;
    WinSendDlgItemMsg(page, id, SPBM_QUERYVALUE, MPFROMP(&value), MPFROM2SHORT(0, SPBQ_DONOTUPDATE));
    return value;
  }
  void FocusOn(ULONG id) {
    WinSetFocus(HWND_DESKTOP, WinWindowFromID(page, id));
    Pump();
  }
  // Empties the focused field and types the digits.
  void TypeValue(const char* digits) {
    Press(VK_END);
    // Six presses from the end of the text are enough for the longest value used here, the five
    // digits of 10000.
    for (int i = 0; i < 6; i++) Press(VK_BACKSPACE);
    for (const char* c = digits; *c; c++) Type((uint32_t)*c);
  }
  SHORT Margin() const { return *CornerConfig.CornerMargin; }

  HWND page = NULLHANDLE;
  WindowId editor = 0;
};

TEST_F(OptionsPage, WithoutAProfileThePageShowsTheStartingValues) {
  EXPECT_EQ(Shown(ID_DELAY), 300);
  EXPECT_EQ(Shown(ID_MARGIN), Margin());
}

// By key and by a click on the arrow (the upper or lower half of the
// arrows at the control's right end).
TEST_F(OptionsPage, EachArrowPressMovesTheDelayByTen) {
  HWND delay = WinWindowFromID(page, ID_DELAY);
  SWP swp{};
  WinQueryWindowPos(delay, &swp);
  struct Row {
    const char* how;
    std::function<void()> press;
    LONG expected;
  };
  // Window coordinates grow upwards, so three quarters of the height falls on the up arrow and one
  // quarter on the down arrow.
  const Row rows[] = {
      {"Up key", [&] { Press(VK_UP); }, 310},
      {"Down key", [&] { Press(VK_DOWN); }, 290},
      {"click on the up arrow", [&] { ClickAt(delay, swp.cx - 5, swp.cy * 3 / 4); }, 310},
      {"click on the down arrow", [&] { ClickAt(delay, swp.cx - 5, swp.cy / 4); }, 290},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.how);
    // Each row starts again from 300; otherwise the second row would go from 310 back to 300 and
    // not to 290.
    CornerConfig.Delay = 300;
    Alt('p');  // refreshed from the configuration
    FocusOn(ID_DELAY);
    row.press();
    EXPECT_EQ(Shown(ID_DELAY), row.expected);
    EXPECT_EQ(CornerConfig.Delay, row.expected);
  }
}

TEST_F(OptionsPage, ATypedDelayIsTheWaitOfTheNextPosition) {
  FocusOn(ID_DELAY);
  TypeValue("2500");
  EXPECT_EQ(CornerConfig.Delay, 2500);
  engine_test::SetList(&At(200).titles[0], {"Editor"});
  MoveTo(0, 767);
  // One step short of the typed 2500 nothing may happen yet; the single step after it completes
  // the wait.
  Advance(2499);
  EXPECT_TRUE(Activated().empty());
  Advance(1);
  EXPECT_EQ(Activated(), std::vector<WindowId>{editor});
}

TEST_F(OptionsPage, MarginChangesReachTheHookAtOnce) {
  FocusOn(ID_MARGIN);
  TypeValue("25");
  EXPECT_EQ(Margin(), 25);
  Press(VK_UP);
  EXPECT_EQ(Margin(), 26) << "the margin moves by 1 per press";
  // Two presses from 26 pass 25 and end at 24.
  Press(VK_DOWN);
  Press(VK_DOWN);
  EXPECT_EQ(Margin(), 24);
}

TEST_F(OptionsPage, TheMarginDoesNotWrapBelowZero) {
  *CornerConfig.CornerMargin = 0;
  Alt('p');
  // The press below proves something only if the field really starts at its lower end.
  ASSERT_EQ(Shown(ID_MARGIN), 0);
  FocusOn(ID_MARGIN);
  Press(VK_DOWN);
  EXPECT_EQ(Shown(ID_MARGIN), 0);
  EXPECT_EQ(Margin(), 0);
}

TEST_F(OptionsPage, ReloadShowsTheReloadedValues) {
  CornerConfig.Delay = 800;
  *CornerConfig.CornerMargin = 7;
  Alt('s');
  FocusOn(ID_DELAY);
  TypeValue("1500");
  FocusOn(ID_MARGIN);
  TypeValue("90");
  // Shows that the typed delay had replaced 800, so the reload has something to undo.
  ASSERT_EQ(CornerConfig.Delay, 1500);
  Alt('r');
  EXPECT_EQ(Shown(ID_DELAY), 800);
  EXPECT_EQ(Shown(ID_MARGIN), 7);
  EXPECT_EQ(Margin(), 7);
}

TEST_F(OptionsPage, EscapeLeavesThePageShown) {
  FocusOn(ID_DELAY);
  Press(VK_ESC);
  EXPECT_TRUE(WinIsWindowVisible(page));
  Alt('a');
  WinSetFocus(HWND_DESKTOP, Page(PAGE_ABOUT));
  Press(VK_ESC);
  EXPECT_TRUE(WinIsWindowVisible(Page(PAGE_ABOUT)));
}

BOOL Checked(HWND page, ULONG id) {
  return (LONGFROMMR(WinSendDlgItemMsg(page, id, BM_QUERYCHECK, 0, 0)) & 1) != 0;
}

// Each place option box writes its bit into the hook's word at once, by a
// click and by its mnemonic; Reload shows what the file holds.
TEST_F(OptionsPage, ThePlaceOptionBoxesWriteTheHooksWord) {
  struct Row {
    ULONG id;
    char mnemonic;
    ULONG bit;
  };
  for (const Row& row : {Row{ID_NOT_OVER_FULLSCREEN, 'f', PO_NOT_OVER_FULLSCREEN}, Row{ID_EVERY_MONITOR, 'm',
                                                                                         PO_EVERY_MONITOR}}) {
    SCOPED_TRACE(row.mnemonic);
    *CornerConfig.PlaceOptions = 0;
    Alt('p');
    EXPECT_FALSE(Checked(page, row.id));
    Click(WinWindowFromID(page, row.id));
    EXPECT_EQ(*CornerConfig.PlaceOptions, row.bit);
    Alt(row.mnemonic);
    EXPECT_EQ(*CornerConfig.PlaceOptions, 0u);
    EXPECT_FALSE(Checked(page, row.id));
  }
  *CornerConfig.PlaceOptions = PO_EVERY_MONITOR;
  Alt('s');
  *CornerConfig.PlaceOptions = PO_NOT_OVER_FULLSCREEN;
  Alt('r');
  EXPECT_FALSE(Checked(page, ID_NOT_OVER_FULLSCREEN));
  EXPECT_TRUE(Checked(page, ID_EVERY_MONITOR));
}

// The suspension box and the engine's state follow each other, whoever
// changes it; a corner does nothing meanwhile.
TEST_F(OptionsPage, TheSuspendBoxSuspendsEveryPlace) {
  engine_test::SetList(&At(200).titles[0], {"Editor"});
  Click(WinWindowFromID(page, ID_SUSPEND_PLACES));
  EXPECT_TRUE(PlacesSuspended);
  EXPECT_STREQ(StatusText, "1. Places suspended: none acts until resumed");
  MoveTo(0, 767);
  Advance(1000);
  EXPECT_TRUE(Activated().empty());
  SuspendPlaces(FALSE);  // as quenvalectl resume does
  Pump();
  EXPECT_FALSE(Checked(page, ID_SUSPEND_PLACES));
  MoveTo(512, 384);
  MoveTo(0, 767);
  Advance(300);
  EXPECT_EQ(Activated(), std::vector<WindowId>{editor});
}

TEST_F(OptionsPage, TheDelayStaysWithinItsLimits) {
  FocusOn(ID_DELAY);
  TypeValue("10000");
  Press(VK_UP);
  // A full step up would give 10010. The case accepts any value up to 10000, as long as field and
  // configuration agree.
  EXPECT_LE(CornerConfig.Delay, 10000);
  EXPECT_EQ(Shown(ID_DELAY), CornerConfig.Delay);
}

}  // namespace
}  // namespace frame_test
