// Choosing the Wayland backend, and how it ends: a compositor asked for
// that does not answer is one line and exit status 1; a compositor that
// goes away or ends the connection for a protocol error is reported once,
// as DesktopLost, with the reason on stderr.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <thread>

#include "desktop/desktop.h"
#include "desktop/wayland/wayland_desktop.h"
#include "wayland_fixture.h"
#include "xdg-shell-client-protocol.h"

namespace {

using namespace std::chrono_literals;
using os2::desktop::DesktopLost;
using os2::desktop::wayland::WaylandDesktop;

struct Ending {
  int status = -1;
  std::string stderr_text;
};

// The process's desktop chosen in a child with this environment.
Ending choose_in_child(const std::vector<std::pair<const char*, const char*>>& env) {
  int pipe_fds[2];
  EXPECT_EQ(pipe(pipe_fds), 0);
  pid_t pid = fork();
  if (pid == 0) {
    dup2(pipe_fds[1], 2);
    close(pipe_fds[0]);
    for (auto [name, value] : env) value ? setenv(name, value, 1) : unsetenv(name);
    fputs(os2::desktop::desktop().backend_name(), stderr);
    _exit(0);
  }
  close(pipe_fds[1]);
  Ending out;
  char buf[512];
  ssize_t n;
  while ((n = read(pipe_fds[0], buf, sizeof buf)) > 0) out.stderr_text.append(buf, static_cast<size_t>(n));
  close(pipe_fds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  out.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return out;
}

TEST(WaylandBackendChoice, UnreachableCompositorAskedForIsOneLineAndExitStatusOne) {
  Ending e = choose_in_child({{"OS2_DESKTOP", "wayland"}, {"WAYLAND_DISPLAY", "/nonexistent/wayland-9"}});
  EXPECT_EQ(e.status, 1);
  EXPECT_EQ(std::count(e.stderr_text.begin(), e.stderr_text.end(), '\n'), 1) << e.stderr_text;
  EXPECT_NE(e.stderr_text.find("/nonexistent/wayland-9"), std::string::npos) << e.stderr_text;
  EXPECT_NE(e.stderr_text.find("OS2_DESKTOP=wayland"), std::string::npos) << e.stderr_text;

  // Not asked for: on to the next backend (memory, with no X display).
  e = choose_in_child({{"OS2_DESKTOP", nullptr}, {"WAYLAND_DISPLAY", "/nonexistent/wayland-9"}, {"DISPLAY", nullptr}});
  EXPECT_EQ(e.status, 0);
  EXPECT_EQ(e.stderr_text, "memory");
  e = choose_in_child({{"OS2_DESKTOP", "mir"}});
  EXPECT_EQ(e.status, 1);
  EXPECT_NE(e.stderr_text.find("memory, x11 or wayland"), std::string::npos) << e.stderr_text;
}

class WaylandEnding : public wayland_test::WaylandTest {
 protected:
  // Waits for the desktop's DesktopLost.
  std::optional<DesktopLost> lost(WaylandDesktop& desk) {
    for (auto end = std::chrono::steady_clock::now() + 10s; std::chrono::steady_clock::now() < end;
         std::this_thread::sleep_for(10ms))
      for (auto& e : desk.take_events())
        if (auto* l = std::get_if<DesktopLost>(&e)) return *l;
    return std::nullopt;
  }
};

TEST_F(WaylandEnding, WaylandIsChosenWhenItAnswersEvenWithADisplaySet) {
  Ending e = choose_in_child({{"OS2_DESKTOP", nullptr}, {"DISPLAY", ":99"}});
  EXPECT_EQ(e.status, 0);
  EXPECT_EQ(e.stderr_text, "wayland");
  std::string error;
  auto desk = WaylandDesktop::open(nullptr, &error);
  ASSERT_TRUE(desk) << error;
  EXPECT_STREQ(desk->backend_name(), "wayland");
  EXPECT_EQ(desk->screen_size().cx, kScreenWidth);
  EXPECT_EQ(desk->screen_size().cy, kScreenHeight);
  EXPECT_EQ(desk->monitors(), (std::vector<os2::desktop::Rect>{{0, 0, kScreenWidth, kScreenHeight}}));
}

TEST_F(WaylandEnding, MonitorsFollowTheOutputsAsTheyCome) {
  wayland_test::SwayServer own;  // an output added stays: not the suite's
  std::string error;
  ASSERT_TRUE(own.start(&error)) << error;
  auto desk = WaylandDesktop::open(own.wayland_display().c_str(), &error);
  ASSERT_TRUE(desk) << error;
  ASSERT_TRUE(own.message("create_output"));
  ASSERT_TRUE(own.message("output HEADLESS-2 pos 1280 0 res 800x600"));
  // Desktop coordinates count from the bottom of the 1280x800 layout.
  const std::vector<os2::desktop::Rect> both{{0, 0, 1280, 800}, {1280, 200, 800, 600}};
  std::vector<os2::desktop::Rect> shown;
  for (auto end = std::chrono::steady_clock::now() + 10s; std::chrono::steady_clock::now() < end && shown != both;
       std::this_thread::sleep_for(10ms))
    shown = desk->monitors();
  EXPECT_EQ(shown, both);
  EXPECT_EQ(desk->screen_size().cx, 2080);
}

TEST_F(WaylandEnding, LostCompositorIsReportedOnce) {
  wayland_test::SwayServer own;  // the suite's stays for the other cases
  std::string error;
  ASSERT_TRUE(own.start(&error)) << error;
  auto desk = WaylandDesktop::open(own.wayland_display().c_str(), &error);
  ASSERT_TRUE(desk) << error;
  desk->create_surface({"Lost", {10, 10, 50, 50}, true});
  own.stop();
  auto l = lost(*desk);
  ASSERT_TRUE(l);
  EXPECT_NE(l->reason.find("lost the connection to the Wayland compositor"), std::string::npos) << l->reason;
  // Calls after the loss do nothing.
  EXPECT_EQ(desk->create_surface({"After", {10, 10, 50, 50}, true}), 0u);
}

TEST_F(WaylandEnding, ProtocolErrorEndsTheConnectionSayingWhich) {
  std::string error;
  auto desk = WaylandDesktop::open(sway().wayland_display().c_str(), &error);
  ASSERT_TRUE(desk) << error;
  xdg_positioner* p = nullptr;
  {
    // A positioner without a size is invalid input to the compositor.
    auto lock = desk->connection().lock();
    p = xdg_wm_base_create_positioner(desk->connection().globals().wm_base);
    xdg_positioner_set_size(p, 0, 0);
    desk->connection().flush();
  }
  auto l = lost(*desk);
  xdg_positioner_destroy(p);
  ASSERT_TRUE(l);
  EXPECT_NE(l->reason.find("ended the connection"), std::string::npos) << l->reason;
  EXPECT_NE(l->reason.find("xdg_positioner"), std::string::npos) << l->reason;
}

}  // namespace
