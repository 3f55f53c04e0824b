// Input and send-message hooks: pointer events system-wide with their
// shift-key flags, swallowing, and restacking of any top-level window.
#include "pm_fixture.h"
#include "pm/hooks.h"

namespace pmtest {
namespace {

using os2::desktop::kAlt;
using os2::desktop::kButton1;
using os2::desktop::kButton2;
using os2::desktop::kCtrl;
using os2::desktop::kShift;

// Copies in arrival order. The hook is a plain function with no context argument of its own, so it
// reports through globals, which SetUp clears before each test.
std::vector<QMSG> g_input;
bool g_swallow = false;
// Records the message before answering, so a swallowed event still counts in g_input. A TRUE
// return keeps the message from its window.
BOOL input_hook(HAB, PQMSG q, ULONG) {
  g_input.push_back(*q);
  return g_swallow;
}
struct SeenRestack {
  HWND hwnd;
  ULONG changed;  // mp2
  SWP swp;        // mp1[0], copied: it lives only during the call
};
std::vector<SeenRestack> g_sends;
// Sees each sent message but keeps only WM_WINDOWPOSCHANGED, so the size of g_sends is a count of
// position changes. The SWP is copied out through mp1 before the hook returns.
void send_hook(HAB, PSMHSTRUCT smh, BOOL) {
  if (smh->msg == WM_WINDOWPOSCHANGED) g_sends.push_back({smh->hwnd, LONGFROMMP(smh->mp2), *static_cast<PSWP>(smh->mp1)});
}

// Goes through void (*)() because compilers accept that as the generic function type and do not
// warn about mismatched signatures. The result may only be called after a cast back to the
// function's real type.
template <typename F>
PFN as_pfn(F f) {
  return reinterpret_cast<PFN>(reinterpret_cast<void (*)()>(f));
}

class HookTest : public PmTest {
 protected:
  void SetUp() override {
    PmTest::SetUp();
    g_input.clear();
    g_sends.clear();
    g_swallow = false;
    // The hooks need the anchor block that PmTest::SetUp makes, so the base runs first.
    ASSERT_TRUE(WinSetHook(hab, NULLHANDLE, HK_INPUT, as_pfn(&input_hook), 0));
    ASSERT_TRUE(WinSetHook(hab, NULLHANDLE, HK_SENDMSG, as_pfn(&send_hook), 0));
  }
  void TearDown() override {
    // Released before the base tears down the queue and the anchor block. Release must name the
    // same hook kind and function that were set.
    EXPECT_TRUE(WinReleaseHook(hab, NULLHANDLE, HK_INPUT, as_pfn(&input_hook), 0));
    EXPECT_TRUE(WinReleaseHook(hab, NULLHANDLE, HK_SENDMSG, as_pfn(&send_hook), 0));
    PmTest::TearDown();
  }
};

struct PointerCase {
  const char* what;
  // A plain function pointer, so the lambdas in the table cannot capture anything.
  void (*act)(os2::desktop::MemoryDesktop&);
  ULONG msg;
  USHORT kc;
};

TEST_F(HookTest, InputHookSeesEveryPointerEventWithShiftKeyFlags) {
  // The rows share one desktop and depend on their order: ctrl from the second row lasts until the
  // third replaces it with alt+shift, the fourth clears the modifiers, and each button-up row
  // releases the button pressed just before it.
  const PointerCase cases[] = {
      {"move", [](auto& d) { d.move_pointer(0, 767); }, WM_MOUSEMOVE, KC_NONE},
      {"move with ctrl", [](auto& d) { d.set_modifiers(kCtrl); d.move_pointer(1, 766); }, WM_MOUSEMOVE, KC_CTRL},
      {"button 1 down, alt+shift", [](auto& d) { d.set_modifiers(kAlt | kShift); d.press_button(kButton1); },
       WM_BUTTON1DOWN, KC_ALT | KC_SHIFT},
      {"button 1 up", [](auto& d) { d.set_modifiers(0); d.release_button(kButton1); }, WM_BUTTON1UP, KC_NONE},
      {"button 2 down", [](auto& d) { d.press_button(kButton2); }, WM_BUTTON2DOWN, KC_NONE},
      {"button 2 up", [](auto& d) { d.release_button(kButton2); }, WM_BUTTON2UP, KC_NONE},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    g_input.clear();
    c.act(desk());
    pump(hab);
    // Must stop the test on failure, since the next line reads g_input[0].
    ASSERT_EQ(g_input.size(), 1u);
    const QMSG& q = g_input[0];
    EXPECT_EQ(q.msg, c.msg);
    // The shift-key flags travel in the high half of mp2.
    EXPECT_EQ(SHORT2FROMMP(q.mp2), c.kc);
    auto pointer = desk().pointer();
    EXPECT_EQ(q.ptl.x, pointer.x) << "desktop coordinates";
    EXPECT_EQ(q.ptl.y, pointer.y);
    EXPECT_EQ(q.hwnd, HWND_DESKTOP) << "nothing of ours or theirs under the pointer";
  }
  // Bit 0x8000 means the key is down now. Button 1 was released in the fourth row, so it must be
  // clear here.
  EXPECT_EQ(WinGetKeyState(HWND_DESKTOP, VK_BUTTON1) & 0x8000, 0);
  desk().set_modifiers(kCtrl);
  EXPECT_NE(WinGetKeyState(HWND_DESKTOP, VK_CTRL) & 0x8000, 0);
}

TEST_F(HookTest, OurWindowsGetThePointerUnlessTheHookSwallowsIt) {
  HWND w = WinCreateWindow(HWND_DESKTOP, kRecorderClass, "", WS_VISIBLE, 100, 100, 50, 50, 0, HWND_TOP, 1, nullptr,
                           nullptr);
  log().name(w, "w");
  pump(hab);
  log().clear();
  // The window's origin is (100, 100), so desktop point (110, 120) reaches it as (10, 20), the mp1
  // that the table expects.
  desk().move_pointer(110, 120);
  desk().press_button(kButton1);
  desk().release_button(kButton1);
  static const Expected click_seq[] = {
      {WM_MOUSEMOVE, kPosted | kMp1, "w", MAKEULONG(10, 20)},
      {WM_BUTTON1DOWN, kPosted | kMp1, "w", MAKEULONG(10, 20)},
      {WM_WINDOWPOSCHANGED, kSent | kDefProc | kOptional, "w"},  // the click activates it
      {WM_ACTIVATE, kSent | kDefProc | kOptional, "w"},
      {WM_SETFOCUS, kSent | kDefProc | kOptional, "w"},
      {WM_BUTTON1UP, kPosted, "w"},
      {WM_BUTTON1CLICK, kPosted, "w"},
      {0}};
  pump(hab);
  CHECK_SEQUENCE(click_seq);
  // Move, down and up make three. The window also gets WM_BUTTON1CLICK, but that one does not pass
  // through the input hook.
  ASSERT_EQ(g_input.size(), 3u);
  EXPECT_EQ(g_input[0].hwnd, w);

  g_swallow = true;
  desk().move_pointer(111, 121);
  pump(hab);
  // A table holding only the end mark demands that no message at all was logged.
  static const Expected swallowed_seq[] = {{0}};
  CHECK_SEQUENCE(swallowed_seq);
}

// A second press on the same window, soon after the first and near it, is
// a double click; a third press starts again.
TEST_F(HookTest, ASecondPressSoonAndNearIsADoubleClick) {
  HWND w = WinCreateWindow(HWND_DESKTOP, kRecorderClass, "", WS_VISIBLE, 100, 100, 50, 50, 0, HWND_TOP, 1, nullptr,
                           nullptr);
  log().name(w, "w");
  struct Case {
    const char* name;
    // Clock time let pass before each press after the first; dx is how far every second press is
    // shifted sideways.
    uint64_t wait_ms;
    LONG dx;
    int presses;
    std::vector<ULONG> want;
  } cases[] = {
      {"soon and near", 100, 1, 2, {WM_BUTTON1DOWN, WM_BUTTON1DBLCLK}},
      {"too late", 600, 0, 2, {WM_BUTTON1DOWN, WM_BUTTON1DOWN}},
      {"too far", 100, 5, 2, {WM_BUTTON1DOWN, WM_BUTTON1DOWN}},
      {"three quick presses", 100, 0, 3, {WM_BUTTON1DOWN, WM_BUTTON1DBLCLK, WM_BUTTON1DOWN}},
  };
  for (const Case& c : cases) {
    // Longer than the 600 ms that already counts as too late, so a case's first press cannot pair
    // with the last press of the previous case.
    desk().advance_clock(1000);  // far from the case before
    pump(hab);
    log().clear();
    for (int i = 0; i < c.presses; ++i) {
      if (i > 0) desk().advance_clock(c.wait_ms);
      // The x position alternates: with dx = 5 the presses fall at 110 and 115, and a third would
      // return to 110.
      desk().move_pointer(110 + (i % 2) * c.dx, 120);
      desk().press_button(kButton1);
      desk().release_button(kButton1);
    }
    pump(hab);
    std::vector<ULONG> presses;
    // Moves, releases and clicks are logged as well; only the two kinds of press matter here.
    for (const Logged& e : log().named_entries())
      if (e.msg == WM_BUTTON1DOWN || e.msg == WM_BUTTON1DBLCLK) presses.push_back(e.msg);
    EXPECT_EQ(presses, c.want) << c.name;
  }
}

TEST_F(HookTest, SendHookHearsOfRestackingOfAnyTopLevelWindow) {
  auto editor = desk().add_program("Editor", {0, 0, 100, 100});
  HWND frame = make_frame("Quenvale");
  // The editor was there before the frame, so it is the bottom window. This is how the test gets
  // an HWND for a program that is not its own.
  HWND hwnd_editor = WinQueryWindow(HWND_DESKTOP, QW_BOTTOM);
  // Creating the frame may have sent position changes of its own, which would upset the count of
  // three below.
  g_sends.clear();
  WinSetWindowPos(frame, HWND_BOTTOM, 0, 0, 0, 0, SWP_ZORDER);
  WinSetWindowPos(hwnd_editor, HWND_BOTTOM, 0, 0, 0, 0, SWP_ZORDER);
  desk().user_activate(editor);  // the user raises it: we hear of it on the next pump
  pump(hab);
  // The two WinSetWindowPos calls report in call order, and the pump adds the user's raise of the
  // editor last.
  ASSERT_EQ(g_sends.size(), 3u);
  EXPECT_EQ(g_sends[0].hwnd, frame);
  EXPECT_EQ(g_sends[1].hwnd, hwnd_editor);
  EXPECT_EQ(g_sends[2].hwnd, hwnd_editor);
  for (const auto& s : g_sends) {
    EXPECT_TRUE(s.changed & SWP_ZORDER);
    EXPECT_TRUE(s.swp.fl & SWP_ZORDER);
  }
}

TEST_F(HookTest, KeysGoToTheFocusWindowThroughTheInputHook) {
  HWND client;
  HWND frame = make_frame("Quenvale", 0xC913, &client);
  // Activating the frame gives its client the focus, and keys go to the focus window.
  WinSetWindowPos(frame, 0, 0, 0, 300, 200, SWP_SIZE | SWP_SHOW | SWP_ACTIVATE);
  ASSERT_EQ(WinQueryFocus(HWND_DESKTOP), client);
  pump(hab);
  log().name(client, "client");
  log().clear();
  g_input.clear();
  // Each type_key is a press and a release, so two keys make the four hook calls counted at the
  // end.
  desk().type_key('s', 0, kAlt);
  desk().type_key(0, VK_DOWN, kAlt);
  pump(hab);
  // The release of VK_DOWN has no kMp1 flag, so its mp1 of 0 is a filler and is not compared.
  static const Expected typed_seq[] = {
      {WM_CHAR, kPosted | kMp1 | kMp2, "client", MAKEULONG(KC_ALT | KC_CHAR, 1), 's'},
      {WM_CHAR, kPosted | kMp1 | kMp2, "client", MAKEULONG(KC_ALT | KC_CHAR | KC_KEYUP, 1), 's'},
      {WM_CHAR, kPosted | kMp1 | kMp2, "client", MAKEULONG(KC_ALT | KC_VIRTUALKEY, 1), MAKEULONG(0, VK_DOWN)},
      {WM_CHAR, kPosted | kMp2, "client", 0, MAKEULONG(0, VK_DOWN)},
      {0}};
  CHECK_SEQUENCE(typed_seq);
  EXPECT_EQ(g_input.size(), 4u);
}

// The layer's own input hooks (menu mode, moving a frame by the keys) see
// what comes to our windows but never have the desktop follow the
// pointer over the whole screen, as a program's hook does.
TEST_F(PmTest, OnlyAProgramsInputHookHasTheDesktopWatchThePointer) {
  // Static so that the lambda can use it without a capture. The separate reset matters when the
  // test runs again in one process, because a static is initialised only once.
  static int layer_calls = 0;
  layer_calls = 0;
  os2::pm::set_layer_input_hook([](HAB, PQMSG, ULONG) -> BOOL {
    ++layer_calls;
    return FALSE;
  });
  // Holds only because this test builds on PmTest: HookTest's SetUp would already have set a
  // program's input hook.
  EXPECT_FALSE(desk().watching_pointer());
  HWND w = WinCreateWindow(HWND_DESKTOP, WC_STATIC, "", WS_VISIBLE, 10, 10, 50, 50, 0, HWND_TOP, 1, nullptr, nullptr);
  desk().move_pointer(20, 20);
  os2::pm::test::pump_until_idle();
  EXPECT_GT(layer_calls, 0);
  // A program's hook: watched until it goes; the layer's hook cannot be released as one.
  ASSERT_TRUE(WinSetHook(hab, NULLHANDLE, HK_INPUT, as_pfn(&input_hook), 0));
  EXPECT_TRUE(desk().watching_pointer());
  ASSERT_TRUE(WinReleaseHook(hab, NULLHANDLE, HK_INPUT, as_pfn(&input_hook), 0));
  EXPECT_FALSE(desk().watching_pointer());
  WinDestroyWindow(w);
}

TEST_F(HookTest, ReleasingAnUnknownHookFails) {
  // send_hook is set at this point, but for HK_SENDMSG. A hook is found by kind and function
  // together, so under HK_INPUT it is unknown.
  EXPECT_FALSE(WinReleaseHook(hab, NULLHANDLE, HK_INPUT, as_pfn(&send_hook), 0));
  EXPECT_FALSE(WinSetHook(hab, NULLHANDLE, 99, as_pfn(&send_hook), 0));
}

}  // namespace
}  // namespace pmtest
