// Other programs' windows on sway: the list from the foreign toplevel
// protocol with frames and pids from sway's IPC, kept current as windows
// are retitled and closed, actions through the protocol (activate) and
// the IPC (move, the scratchpad as minimize), our own windows left to
// the layer, what remains without the IPC, and a backend at rest that
// sleeps. The windows are real clients (wayland_titled_window).
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <thread>

#include "desktop/wayland/wayland_desktop.h"
#include "desktop/wayland/wayland_surface.h"
#include "program_titled.h"
#include "titled_client.h"
#include "wake_ups.h"
#include "wayland_fixture.h"

namespace {

using namespace std::chrono_literals;
using os2::desktop::ActivationChanged;
using os2::desktop::Event;
using os2::desktop::ForeignProgram;
using os2::desktop::ProgramChanged;
using os2::desktop::Rect;
using os2::desktop::StackPlace;
using os2::desktop::WindowId;
using os2::desktop::WindowState;
using os2::desktop::wayland::WaylandDesktop;
using wayland_test::SwayView;
using wayland_test::TitledClient;

class WlrToplevels : public wayland_test::WaylandTest {
 protected:
  void TearDown() override {
    clients.clear();
    desk.reset();
  }

  // The backend, with sway's IPC socket named or not.
  void open(bool with_ipc) {
    if (with_ipc) {
      setenv("SWAYSOCK", sway().ipc_socket().c_str(), 1);
    } else {
      unsetenv("SWAYSOCK");
    }
    std::string error;
    desk = WaylandDesktop::open(nullptr, &error);
    ASSERT_TRUE(desk) << error;
    unsetenv("SWAYSOCK");
  }
  TitledClient& client(const std::string& title, const std::string& app_id = "titled.test") {
    clients.push_back(std::make_unique<TitledClient>(TITLED_WINDOW, title, app_id));
    EXPECT_GT(clients.back()->pid(), 0);
    return *clients.back();
  }

  // Polls, keeping the events, until `done` holds (at most 10 s).
  bool wait(const std::function<bool()>& done) {
    for (auto end = std::chrono::steady_clock::now() + 10s; std::chrono::steady_clock::now() < end;
         std::this_thread::sleep_for(5ms)) {
      for (Event& e : desk->take_events()) events.push_back(std::move(e));
      if (done()) return true;
    }
    return false;
  }
  std::optional<ForeignProgram> titled(const std::string& title) { return wayland_test::program_titled(*desk, title); }
  // Listed with its pid (sway's tree read).
  std::optional<ForeignProgram> listed(const TitledClient& c, const std::string& title) {
    std::optional<ForeignProgram> p;
    wait([&] {
      p = titled(title);
      return p && p->pid == static_cast<uint32_t>(c.pid());
    });
    return p;
  }
  std::optional<SwayView> view(const std::string& title) { return wayland_test::sway_view_titled(sway(), title); }
  bool told(ProgramChanged::Kind kind, WindowId id) const {
    return std::any_of(events.begin(), events.end(), [&](const Event& e) {
      auto* c = std::get_if<ProgramChanged>(&e);
      return c && c->kind == kind && c->id == id;
    });
  }
  // sway's rectangle for the window, in PM's coordinates.
  static Rect pm_frame(const SwayView& v) { return {v.x, kScreenHeight - (v.y + v.height), v.width, v.height}; }

  std::unique_ptr<WaylandDesktop> desk;
  std::vector<std::unique_ptr<TitledClient>> clients;
  std::vector<Event> events;
};

TEST_F(WlrToplevels, ListHasTitlesPidsAndFramesAndFollowsRetitleAndClose) {
  open(true);
  TitledClient& alpha = client("Alpha window");
  TitledClient& beta = client("Beta window");
  auto a = listed(alpha, "Alpha window");
  auto b = listed(beta, "Beta window");
  ASSERT_TRUE(a && b);
  EXPECT_TRUE(told(ProgramChanged::Kind::kAdded, a->id));
  EXPECT_NE(a->id, b->id);
  // Frames follow sway's layout as the second window split the screen.
  ASSERT_TRUE(wait([&] {
    auto va = view("Alpha window"), vb = view("Beta window");
    auto la = desk->foreign_program(a->id), lb = desk->foreign_program(b->id);
    return va && vb && la && lb && la->frame == pm_frame(*va) && lb->frame == pm_frame(*vb);
  }));
  Rect beta_frame = desk->foreign_program(b->id)->frame;
  EXPECT_EQ(desk->foreign_window_at(beta_frame.x + 5, beta_frame.y + 5), b->id);
  EXPECT_TRUE(desk->is_foreign(a->id));

  ASSERT_TRUE(alpha.retitle("Alpha renamed"));
  ASSERT_TRUE(wait([&] { return titled("Alpha renamed").has_value(); }));
  EXPECT_EQ(titled("Alpha renamed")->id, a->id);  // one id for the window's life
  EXPECT_TRUE(told(ProgramChanged::Kind::kRetitled, a->id));

  EXPECT_EQ(beta.close(), 0);
  ASSERT_TRUE(wait([&] { return !desk->foreign_program(b->id); }));
  EXPECT_TRUE(told(ProgramChanged::Kind::kRemoved, b->id));
  EXPECT_EQ(desk->foreign_programs().size(), 1u);
}

TEST_F(WlrToplevels, ActivateFocusesTheWindowAndIsReported) {
  open(true);
  TitledClient& first = client("First to focus");
  auto f = listed(first, "First to focus");
  TitledClient& second = client("Second to focus");
  auto s = listed(second, "Second to focus");
  ASSERT_TRUE(f && s);
  ASSERT_TRUE(wait([&] { return desk->active_window() == s->id; }));  // sway focuses a new window
  ASSERT_TRUE(desk->activate(f->id));
  ASSERT_TRUE(wait([&] { return desk->active_window() == f->id; }));
  auto v = view("First to focus");
  ASSERT_TRUE(v);
  EXPECT_TRUE(v->focused);
  EXPECT_TRUE(std::any_of(events.begin(), events.end(), [&](const Event& e) {
    auto* a = std::get_if<ActivationChanged>(&e);
    return a && a->id == f->id;
  }));
}

TEST_F(WlrToplevels, MoveAndScratchpadGoThroughSwayIpc) {
  open(true);
  TitledClient& mover = client("Mover");
  auto m = listed(mover, "Mover");
  ASSERT_TRUE(m);
  // To 100,50 from the top left: floating, its size kept.
  Rect asked{100, kScreenHeight - 50 - m->frame.cy, m->frame.cx, m->frame.cy};
  ASSERT_TRUE(desk->move_foreign(m->id, asked));
  ASSERT_TRUE(wait([&] {
    auto v = view("Mover");
    return v && v->x == 100 && v->y == 50;
  }));
  ASSERT_TRUE(wait([&] {
    auto p = desk->foreign_program(m->id);
    return p && p->frame.x == 100 && p->frame.y + p->frame.cy == kScreenHeight - 50;
  }));

  ASSERT_TRUE(desk->set_foreign_state(m->id, WindowState::kMinimized));
  ASSERT_TRUE(wait([&] {
    auto v = view("Mover");
    auto p = desk->foreign_program(m->id);
    return v && !v->visible && p && p->state == WindowState::kMinimized;
  }));
  EXPECT_TRUE(told(ProgramChanged::Kind::kChanged, m->id));
  ASSERT_TRUE(desk->set_foreign_state(m->id, WindowState::kNormal));
  ASSERT_TRUE(wait([&] {
    auto v = view("Mover");
    auto p = desk->foreign_program(m->id);
    return v && v->visible && p && p->state == WindowState::kNormal;
  }));
  // Activating a minimized window brings it back.
  ASSERT_TRUE(desk->set_foreign_state(m->id, WindowState::kMinimized));
  ASSERT_TRUE(wait([&] { return desk->foreign_program(m->id)->state == WindowState::kMinimized; }));
  ASSERT_TRUE(desk->activate(m->id));
  ASSERT_TRUE(wait([&] {
    auto v = view("Mover");
    return v && v->visible && v->focused;
  }));
  // What sway cannot do is refused.
  EXPECT_FALSE(desk->restack(m->id, StackPlace::kTop, 0));
  EXPECT_FALSE(desk->set_foreign_state(m->id, WindowState::kMaximized));
}

// Ours carry our pid in sway's tree: another program's window with our
// title and app id is still another program's.
TEST_F(WlrToplevels, OurWindowsAreLeftToTheLayerOnce) {
  open(true);
  const std::string title = "Ours and a namesake";
  WindowId ours = desk->create_surface({title, {100, 100, 200, 150}, true});
  ASSERT_TRUE(wait([&] {
    auto v = view(title);
    return v && v->pid == getpid();
  }));
  TitledClient& namesake = client(title, os2::desktop::wayland::surface_app_id());
  auto n = listed(namesake, title);
  ASSERT_TRUE(n);
  auto all = desk->foreign_programs();
  EXPECT_EQ(std::count_if(all.begin(), all.end(), [&](const ForeignProgram& p) { return p.title == title; }), 1);
  EXPECT_FALSE(desk->is_foreign(ours));
  EXPECT_TRUE(desk->is_foreign(n->id));
}

TEST_F(WlrToplevels, WithoutSwayIpcTheListStaysAndIpcActionsAreRefused) {
  open(false);
  const std::string mine = "Ours without the IPC";
  desk->create_surface({mine, {100, 100, 200, 150}, true});
  ASSERT_TRUE(wait([&] { return view(mine).has_value(); }));
  TitledClient& other = client("Other without the IPC");
  ASSERT_TRUE(wait([&] { return titled("Other without the IPC").has_value(); }));
  auto o = titled("Other without the IPC");
  EXPECT_EQ(o->pid, 0u);
  EXPECT_EQ(o->frame, Rect{});
  EXPECT_FALSE(titled(mine));  // ours, by app id and title
  EXPECT_FALSE(desk->move_foreign(o->id, {10, 10, 100, 100}));
  EXPECT_FALSE(desk->set_foreign_state(o->id, WindowState::kMinimized));
  EXPECT_FALSE(desk->restack(o->id, StackPlace::kTop, 0));
  EXPECT_EQ(desk->foreign_window_at(o->frame.x + 1, o->frame.y + 1), 0u);
  // Activation needs only the protocol.
  client("Newer without the IPC");
  ASSERT_TRUE(wait([&] { return titled("Newer without the IPC").has_value(); }));
  ASSERT_TRUE(wait([&] {
    auto v = view("Newer without the IPC");
    return v && v->focused;
  }));
  ASSERT_TRUE(desk->activate(o->id));
  ASSERT_TRUE(wait([&] {
    auto v = view("Other without the IPC");
    return v && v->focused && desk->active_window() == o->id;
  }));
  (void)other;
}

// The IPC's reads follow sway's events: once the windows are listed and
// the last tree has settled, the backend's threads sleep.
TEST_F(WlrToplevels, ListedWindowsAtRestMakeNoWakeUps) {
  open(true);
  TitledClient& resting = client("Resting window");
  ASSERT_TRUE(listed(resting, "Resting window"));
  const pid_t me = static_cast<pid_t>(syscall(SYS_gettid));
  bool quiet = false;
  for (auto end = std::chrono::steady_clock::now() + 10s; !quiet && std::chrono::steady_clock::now() < end;) {
    uint64_t before = x11_test::context_switches(getpid(), me, x11_test::Switches::kWakeUps);
    std::this_thread::sleep_for(1s);
    quiet = x11_test::context_switches(getpid(), me, x11_test::Switches::kWakeUps) == before;
  }
  EXPECT_TRUE(quiet) << "the backend kept waking up with nothing happening";
}

}  // namespace
