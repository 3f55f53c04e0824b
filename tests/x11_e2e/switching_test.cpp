// Quenvale's corners acting on other programs' windows: which window a
// place switches to, by title, by substring and by the buttons and shift
// keys held while the pointer arrives, and nothing when it leaves in time.
#include "quenvale_process.h"  // first: Xlib's macros break GoogleTest

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/keysym.h>

namespace qv_e2e {
namespace {

using namespace std::chrono_literals;

class Switching : public QuenvaleProcessTest {
 protected:
  // Two programs, the second one active, and Quenvale running.
  void start_two(const std::string& first, const std::string& second) {
    m_first = start_program(first, 300, 200);
    m_second = start_program(second, 600, 300);
    ASSERT_NE(m_first, 0ul);
    ASSERT_NE(m_second, 0ul);
    start_quenvale();
    activate(m_second);
  }
  // The pointer arrives at (x, y) until `client` is active.
  ::testing::AssertionResult switches_to(unsigned long client, int x, int y,
                                         const std::function<void(bool)>& hold = {}) {
    return arrive_until(x, y, [&] { return active() == client; }, hold);
  }

  unsigned long m_first = 0, m_second = 0;
};

TEST_F(Switching, CornerSwitchesToTheWindowNamedInItsTitleList) {
  set_titles("Upper Left", 0, {"Alpha"});
  start_two("Alpha", "Beta");
  EXPECT_TRUE(switches_to(m_first, 0, 0));
}

TEST_F(Switching, EdgeMidpointSwitchesToAWindowMatchedBySubstring) {
  set_substrings("Right", 0, {"mma"});
  start_two("Gamma ray", "Delta");
  EXPECT_TRUE(switches_to(m_first, 1279, 400));
}

TEST_F(Switching, LeavingBeforeTheDelayDoesNothing) {
  set_option("Delay", le32(1000));
  set_titles("Upper Left", 0, {"Alpha"});
  start_two("Alpha", "Beta");
  move_pointer(0, 0);
  dwell();
  move_pointer(kRestX, kRestY);
  // Longer than the delay: nothing may switch meanwhile.
  EXPECT_FALSE(x11_test::wait_until(display(), [&] { return active() != m_second; }, 1500ms)) << describe(active());
}

// What is held while the pointer arrives picks the entry: Shift is
// TriggerState 32, button 1 is 1. Each entry names another window.
TEST_F(Switching, ButtonsAndShiftKeysPickTheEntryOfTheirState) {
  set_titles("Lower Right", 0, {"Plain"});
  set_titles("Lower Right", 32, {"Shifted"});
  set_titles("Lower Right", 1, {"Clicked"});
  unsigned long plain = start_program("Plain", 100, 100);
  unsigned long shifted = start_program("Shifted", 400, 100);
  unsigned long clicked = start_program("Clicked", 700, 100);
  unsigned long other = start_program("Other", 400, 400);
  start_quenvale();

  struct Case {
    const char* held;
    unsigned long key;  // 0: none
    unsigned button;    // 0: none
    unsigned long expect;
  };
  for (const Case& c : {Case{"shift", XK_Shift_L, 0, shifted}, Case{"button 1", 0, 1, clicked},
                        Case{"nothing", 0, 0, plain}}) {
    SCOPED_TRACE(c.held);
    activate(other);
    // Buttons go down at the rest, where no window is, so the press itself
    // acts on nothing.
    EXPECT_TRUE(switches_to(c.expect, 1279, 799, [&](bool down) {
      if (c.key) press_key(c.key, down);
      if (c.button) press_button(c.button, down);
    }));
  }
}

// A title in UTF-8 (_NET_WM_NAME) and one in Latin-1 (a STRING WM_NAME),
// both set while the programs run, match the profile's UTF-8 titles.
TEST_F(Switching, TitlesInUTF8AndLatin1AreMatched) {
  set_titles("Upper Left", 0, {"Caf\xc3\xa9"});
  set_titles("Lower Left", 0, {"\xce\xa9mega"});
  unsigned long latin1 = start_program("first", 300, 200);
  unsigned long utf8 = start_program("second", 600, 300);
  unsigned long other = start_program("Other", 400, 450);
  start_quenvale();
  Display* d = display();
  const char cafe[] = "Caf\xe9";
  XChangeProperty(d, latin1, XA_WM_NAME, XA_STRING, 8, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(cafe), sizeof cafe - 1);
  const char omega[] = "\xce\xa9mega";
  XChangeProperty(d, utf8, XInternAtom(d, "_NET_WM_NAME", False), XInternAtom(d, "UTF8_STRING", False), 8,
                  PropModeReplace, reinterpret_cast<const unsigned char*>(omega), sizeof omega - 1);
  XSync(d, False);

  for (auto [x, y, expect] : {std::tuple{0, 0, latin1}, std::tuple{0, 799, utf8}}) {
    SCOPED_TRACE(y);
    activate(other);
    EXPECT_TRUE(switches_to(expect, x, y));
  }
}

}  // namespace
}  // namespace qv_e2e
