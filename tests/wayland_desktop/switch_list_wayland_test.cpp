// PM's switch list on sway, the process's desktop being the Wayland one
// with sway's IPC: other programs' windows (real clients) listed with
// their titles and pids and followed as they are retitled and close, our
// own frame listed once, as ours, and WinSwitchToProgram focusing another
// program's window, and ours again (an activation token). Its own
// binary: a process has one desktop, and this one's compositor lives as
// long as the suite.
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <thread>

#include "desktop/desktop.h"
#include "os2.h"
#include "pm/test_support.h"
#include "titled_client.h"
#include "wayland_fixture.h"

namespace {

using namespace std::chrono_literals;
using wayland_test::TitledClient;

MRESULT EXPENTRY plain_proc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

class SwitchListOnSway : public wayland_test::WaylandTest {
 protected:
  void SetUp() override {
    WaylandTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    setenv("OS2_DESKTOP", "wayland", 1);
    setenv("SWAYSOCK", sway().ipc_socket().c_str(), 1);
    ASSERT_STREQ(os2::desktop::desktop().backend_name(), "wayland");
    hab = WinInitialize(0);
    hmq = WinCreateMsgQueue(hab, 0);
    ASSERT_TRUE(WinRegisterClass(hab, "SwitchListPlain", plain_proc, 0, 0));
  }
  void TearDown() override {
    if (hmq) WinDestroyMsgQueue(hmq);
    if (hab) WinTerminate(hab);
  }

  std::vector<SWENTRY> entries() {
    std::vector<BYTE> block(sizeof(ULONG) + 64 * sizeof(SWENTRY));
    ULONG n = WinQuerySwitchList(hab, reinterpret_cast<PSWBLOCK>(block.data()), static_cast<ULONG>(block.size()));
    const auto* b = reinterpret_cast<const SWBLOCK*>(block.data());
    return {b->aswentry, b->aswentry + n};
  }
  static bool titled(const SWENTRY& e, const std::string& title) { return title == e.swctl.szSwtitle; }
  std::optional<SWENTRY> entry(const std::string& title) {
    auto all = entries();
    auto it = std::find_if(all.begin(), all.end(), [&](const SWENTRY& e) { return titled(e, title); });
    return it == all.end() ? std::nullopt : std::optional(*it);
  }
  bool pump_until(const std::function<bool()>& done) {
    for (auto end = std::chrono::steady_clock::now() + 10s; std::chrono::steady_clock::now() < end;
         std::this_thread::sleep_for(5ms)) {
      os2::pm::test::pump_until_idle(hab);
      if (done()) return true;
    }
    return false;
  }
  bool shows_ours() {
    auto views = wayland_test::sway_views(sway());
    return views && std::any_of(views->begin(), views->end(),
                                [](const wayland_test::SwayView& v) { return v.pid == getpid(); });
  }
  bool focused(const std::string& title) {
    auto views = wayland_test::sway_views(sway());
    return views && std::any_of(views->begin(), views->end(),
                                [&](const wayland_test::SwayView& v) { return v.title == title && v.focused; });
  }

  HAB hab = 0;
  HMQ hmq = 0;
};

TEST_F(SwitchListOnSway, OtherProgramsWithPidsOursOnceAndSwitchingFocuses) {
  input().move_to(kScreenWidth - 1, kScreenHeight - 1, kScreenWidth, kScreenHeight);  // off our window
  ULONG flags = FCF_TITLEBAR | FCF_SYSMENU | FCF_SIZEBORDER | FCF_TASKLIST;
  HWND client = 0;
  HWND frame = WinCreateStdWindow(HWND_DESKTOP, 0, &flags, "SwitchListPlain", "Ours on sway", 0, 0, 1, &client);
  ASSERT_NE(frame, 0u);
  ASSERT_TRUE(WinSetWindowPos(frame, HWND_TOP, 100, 100, 300, 200, SWP_SIZE | SWP_MOVE | SWP_SHOW | SWP_ACTIVATE));
  ASSERT_TRUE(pump_until([&] { return shows_ours(); }));
  TitledClient editor(TITLED_WINDOW, "Editor on sway");
  ASSERT_TRUE(pump_until([&] {
    auto e = entry("Editor on sway");
    return e && e->swctl.idProcess == static_cast<PID>(editor.pid());
  }));
  TitledClient viewer(TITLED_WINDOW, "Viewer on sway");
  ASSERT_TRUE(pump_until([&] {
    auto v = entry("Viewer on sway");
    return v && v->swctl.idProcess == static_cast<PID>(viewer.pid());
  }));
  auto all = entries();
  EXPECT_EQ(std::count_if(all.begin(), all.end(), [&](const SWENTRY& e) { return titled(e, "Ours on sway"); }), 1);
  auto ours = entry("Ours on sway");
  ASSERT_TRUE(ours);
  EXPECT_EQ(ours->swctl.hwnd, frame);
  EXPECT_EQ(ours->swctl.idProcess, static_cast<PID>(getpid()));

  // sway focused the newest; switching goes to the editor.
  ASSERT_TRUE(pump_until([&] { return focused("Viewer on sway"); }));
  EXPECT_EQ(WinSwitchToProgram(entry("Editor on sway")->hswitch), 0u);
  EXPECT_TRUE(pump_until([&] { return focused("Editor on sway"); }));

  ASSERT_TRUE(viewer.retitle("Viewer, retitled"));
  EXPECT_TRUE(pump_until([&] { return entry("Viewer, retitled") && !entry("Viewer on sway"); }));
  EXPECT_EQ(editor.close(), 0);
  EXPECT_TRUE(pump_until([&] { return !entry("Editor on sway"); }));

  // Switching to our own window, which has not the keyboard, asks the
  // compositor for the focus with an activation token; sway, as it is set
  // by default, marks the window as asking for attention.
  ASSERT_TRUE(pump_until([&] { return !focused("Ours on sway"); }));
  EXPECT_EQ(WinSwitchToProgram(entry("Ours on sway")->hswitch), 0u);
  EXPECT_TRUE(pump_until([&] {
    auto views = wayland_test::sway_views(sway());
    return views && std::any_of(views->begin(), views->end(), [](const wayland_test::SwayView& v) {
             return v.pid == getpid() && (v.urgent || v.focused);
           });
  }));
  WinDestroyWindow(frame);
  EXPECT_TRUE(pump_until([&] { return !shows_ours(); }));
}

}  // namespace
