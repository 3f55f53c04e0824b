// The pointer at the screen's corners and edges on GNOME Shell reaches an
// input hook of the process as on X11: the position in PM's coordinates,
// the shift keys held as KC_ flags, the buttons as their own messages.
// The process's own desktop is the Wayland backend on the test's shell.
#include "desktop/desktop.h"
#include "gnome_fixture.h"
#include "os2.h"
#include "pm/test_support.h"

namespace gnome_test {
namespace {

constexpr int32_t kW = wayland_test::GnomeShell::kWidth, kH = wayland_test::GnomeShell::kHeight;
// Linux input codes of the shift keys.
constexpr uint32_t kLeftShift = 42, kLeftCtrl = 29, kLeftAlt = 56;

std::vector<QMSG> g_input;
BOOL input_hook(HAB, PQMSG q, ULONG) {
  g_input.push_back(*q);
  return FALSE;
}
PFN hook_pfn() { return reinterpret_cast<PFN>(reinterpret_cast<void (*)()>(&input_hook)); }

class GnomeHookTest : public GnomeTest {
 protected:
  void SetUp() override {
    GnomeTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    ASSERT_STREQ(os2::desktop::desktop().backend_name(), "wayland");
    hab = WinInitialize(0);
    hmq = WinCreateMsgQueue(hab, 0);
    ASSERT_TRUE(WinSetHook(hab, NULLHANDLE, HK_INPUT, hook_pfn(), 0));
    g_input.clear();
  }
  void TearDown() override {
    if (!hab) return;
    WinReleaseHook(hab, NULLHANDLE, HK_INPUT, hook_pfn(), 0);
    WinDestroyMsgQueue(hmq);
    WinTerminate(hab);
  }
  // The first message the hook saw that `match` takes, pumping the queue
  // until one comes.
  template <typename Match>
  std::optional<QMSG> hooked(Match match) {
    std::optional<QMSG> found;
    eventually([&] {
      os2::pm::test::pump_until_idle(hab);
      for (const QMSG& q : g_input)
        if (match(q)) return found = q, true;
      return false;
    });
    return found;
  }
  HAB hab = 0;
  HMQ hmq = 0;
};

TEST_F(GnomeHookTest, CornersAndEdgesReachTheInputHookWithShiftKeys) {
  struct Case {
    const char* what;
    double x, y;                 // the shell's coordinates (top-left origin)
    std::vector<uint32_t> keys;  // held while the pointer moves there
    LONG pm_x, pm_y;
    USHORT kc;
  };
  const Case cases[] = {
      {"top left", 0, 0, {}, 0, kH - 1, KC_NONE},
      {"bottom right", kW - 1, kH - 1, {}, kW - 1, 0, KC_NONE},
      {"top right with shift", kW - 1, 0, {kLeftShift}, kW - 1, kH - 1, KC_SHIFT},
      {"bottom left with ctrl+alt", 0, kH - 1, {kLeftCtrl, kLeftAlt}, 0, 0, KC_CTRL | KC_ALT},
      {"left edge's middle", 0, kH / 2, {}, 0, kH - 1 - kH / 2, KC_NONE},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(gnome().move_pointer(kW / 2, kH / 2));
    for (uint32_t k : c.keys) ASSERT_TRUE(gnome().key(k, true));
    g_input.clear();
    ASSERT_TRUE(gnome().move_pointer(c.x, c.y));
    auto q = hooked([&](const QMSG& m) { return m.msg == WM_MOUSEMOVE && m.ptl.x == c.pm_x && m.ptl.y == c.pm_y; });
    for (uint32_t k : c.keys) ASSERT_TRUE(gnome().key(k, false));
    ASSERT_TRUE(q) << "no WM_MOUSEMOVE at " << c.pm_x << "," << c.pm_y << " among " << g_input.size();
    EXPECT_EQ(SHORT2FROMMP(q->mp2), c.kc);
    EXPECT_EQ(q->hwnd, HWND_DESKTOP) << "nothing of ours there";
  }
}

TEST_F(GnomeHookTest, ButtonsAtACornerComeAsTheirOwnMessages) {
  ASSERT_TRUE(gnome().move_pointer(kW - 1, 0));
  ASSERT_TRUE(hooked([](const QMSG& m) { return m.msg == WM_MOUSEMOVE && m.ptl.x == kW - 1; }));
  const std::pair<uint32_t, std::pair<ULONG, ULONG>> buttons[] = {{1, {WM_BUTTON1DOWN, WM_BUTTON1UP}},
                                                                   {3, {WM_BUTTON2DOWN, WM_BUTTON2UP}}};
  for (auto [shell_button, messages] : buttons) {
    SCOPED_TRACE(shell_button);
    g_input.clear();
    ASSERT_TRUE(gnome().button(shell_button, true));
    auto down = hooked([&](const QMSG& m) { return m.msg == messages.first; });
    ASSERT_TRUE(gnome().button(shell_button, false));
    auto up = hooked([&](const QMSG& m) { return m.msg == messages.second; });
    ASSERT_TRUE(down && up);
    EXPECT_EQ(down->ptl.x, kW - 1);
    EXPECT_EQ(down->ptl.y, kH - 1);
  }
}

}  // namespace
}  // namespace gnome_test
