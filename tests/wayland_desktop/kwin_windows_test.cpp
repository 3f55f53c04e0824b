// Other programs' windows on a private KWin, through KDE's window
// management: the switch list shows client windows (the project's titled
// window client) with their titles, process ids and frames (a click
// through KWin's fake input where a frame says lands on that window) and
// follows a retitle and a close; activation focuses, minimize and restore
// act, keep above holds a window over the one activated after it; our own
// window is listed once, as ours; fake input types into ours. Where KWin
// hides the list, only ours are known, as stderr says once.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <thread>

#include <xkbcommon/xkbcommon-keysyms.h>

#include "desktop/desktop.h"
#include "desktop/wayland/wayland_desktop.h"
#include "program_titled.h"
#include "kwin_fixture.h"
#include "titled_client.h"

namespace {

using namespace std::chrono_literals;
using os2::desktop::ActivationChanged;
using os2::desktop::Event;
using os2::desktop::ForeignProgram;
using os2::desktop::KeyEvent;
using os2::desktop::ProgramChanged;
using os2::desktop::Rect;
using os2::desktop::StackChanged;
using os2::desktop::StackPlace;
using os2::desktop::WindowId;
using os2::desktop::WindowState;
using os2::desktop::wayland::WaylandDesktop;
using wayland_test::TitledClient;

class KwinWindows : public wayland_test::KwinTest {
 protected:
  void SetUp() override {
    KwinTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    std::string error;
    m_desk = WaylandDesktop::open(kwin().wayland_display().c_str(), &error);
    ASSERT_TRUE(m_desk) << error;
  }

  // Polls `done` (gathering the desktop's events) until it holds or 10 s pass.
  bool wait_for(const std::function<bool()>& done) {
    for (auto end = std::chrono::steady_clock::now() + 10s; std::chrono::steady_clock::now() < end;
         std::this_thread::sleep_for(10ms)) {
      for (Event& e : m_desk->take_events()) m_events.push_back(std::move(e));
      if (done()) return true;
    }
    return false;
  }

  std::optional<ForeignProgram> titled(const std::string& title) { return wayland_test::program_titled(*m_desk, title); }
  // Waits until the switch list shows the window.
  ForeignProgram shown(const std::string& title) {
    std::optional<ForeignProgram> p;
    EXPECT_TRUE(wait_for([&] { return (p = titled(title)).has_value(); })) << title << " never listed";
    return p.value_or(ForeignProgram{});
  }

  bool heard(ProgramChanged::Kind kind, WindowId id) const {
    return std::any_of(m_events.begin(), m_events.end(), [&](const Event& e) {
      auto* c = std::get_if<ProgramChanged>(&e);
      return c && c->kind == kind && c->id == id;
    });
  }
  bool heard_active(WindowId id) const {
    return std::any_of(m_events.begin(), m_events.end(), [&](const Event& e) {
      auto* a = std::get_if<ActivationChanged>(&e);
      return a && a->id == id;
    });
  }

  // The topmost of the two in the desktop's stack.
  WindowId upper(WindowId a, WindowId b) {
    auto s = m_desk->stacking();
    auto pa = std::find(s.begin(), s.end(), a), pb = std::find(s.begin(), s.end(), b);
    if (pa == s.end() || pb == s.end()) return 0;
    return pa > pb ? a : b;
  }

  std::unique_ptr<WaylandDesktop> m_desk;
  std::vector<Event> m_events;
};

TEST_F(KwinWindows, SwitchListShowsClientWindowsWithTitlesPidsAndFramesAndFollowsARetitleAndAClose) {
  TitledClient one(TITLED_WINDOW, "First window", "qv.test", "320x200");
  ForeignProgram a = shown("First window");
  TitledClient two(TITLED_WINDOW, "Second window", "qv.test", "400x300");
  ForeignProgram b = shown("Second window");
  EXPECT_EQ(a.pid, static_cast<uint32_t>(one.pid()));
  EXPECT_EQ(b.pid, static_cast<uint32_t>(two.pid()));
  EXPECT_NE(a.id, b.id);
  EXPECT_TRUE(m_desk->is_foreign(a.id));
  // No decoration here: the frame is the client's size, inside the screen
  // in PM's coordinates (y up).
  for (auto [p, cx, cy] : {std::tuple{a, 320, 200}, std::tuple{b, 400, 300}}) {
    EXPECT_EQ(p.frame.cx, cx) << p.title;
    EXPECT_EQ(p.frame.cy, cy) << p.title;
    EXPECT_GE(p.frame.x, 0) << p.title;
    EXPECT_GE(p.frame.y, 0) << p.title;
    EXPECT_LE(p.frame.x + p.frame.cx, kScreenWidth) << p.title;
    EXPECT_LE(p.frame.y + p.frame.cy, kScreenHeight) << p.title;
    EXPECT_EQ(m_desk->foreign_program(p.id)->title, p.title);
  }
  EXPECT_TRUE(heard(ProgramChanged::Kind::kAdded, a.id));
  // The later window, activated by KWin, is on top where the two overlap
  // and alone where it does not.
  ASSERT_TRUE(wait_for([&] { return upper(a.id, b.id) == b.id; }));
  int32_t x = std::max(a.frame.x, b.frame.x), y = std::max(a.frame.y, b.frame.y);
  if (a.frame.contains(x, y) && b.frame.contains(x, y)) {
    EXPECT_EQ(m_desk->foreign_window_at(x, y), b.id);
  }
  EXPECT_EQ(m_desk->foreign_window_at(b.frame.x + b.frame.cx - 1, b.frame.y + b.frame.cy - 1), b.id);

  // The frames are where KWin shows the windows: a click at a point of
  // the first that the second does not cover activates the first.
  std::optional<std::pair<int32_t, int32_t>> point;
  for (int32_t px : {a.frame.x + 2, a.frame.x + a.frame.cx - 3})
    for (int32_t py : {a.frame.y + 2, a.frame.y + a.frame.cy - 3})
      if (!b.frame.contains(px, py)) point = {px, py};
  ASSERT_TRUE(point) << "the second window covers the first's corners";
  input().move_to(point->first, kScreenHeight - 1 - point->second, kScreenWidth, kScreenHeight);
  input().button(wayland_test::VirtualInput::kLeft, true);
  input().button(wayland_test::VirtualInput::kLeft, false);
  EXPECT_TRUE(wait_for([&] { return m_desk->active_window() == a.id; }));

  ASSERT_TRUE(two.retitle("Second, retitled"));
  EXPECT_TRUE(wait_for([&] { return titled("Second, retitled").has_value(); }));
  EXPECT_TRUE(heard(ProgramChanged::Kind::kRetitled, b.id));
  EXPECT_EQ(titled("Second, retitled")->id, b.id);  // the same window keeps its id

  two.close();
  EXPECT_TRUE(wait_for([&] { return !m_desk->foreign_program(b.id); }));
  EXPECT_TRUE(heard(ProgramChanged::Kind::kRemoved, b.id));
  EXPECT_FALSE(titled("Second, retitled"));
  EXPECT_TRUE(titled("First window"));
  auto s = m_desk->stacking();
  EXPECT_EQ(std::count(s.begin(), s.end(), b.id), 0);
}

TEST_F(KwinWindows, ActivateFocusesAndMinimizeAndRestoreAct) {
  TitledClient one(TITLED_WINDOW, "Activated", "qv.test", "300x200");
  ForeignProgram a = shown("Activated");
  TitledClient two(TITLED_WINDOW, "Other", "qv.test", "300x200");
  ForeignProgram b = shown("Other");
  ASSERT_TRUE(wait_for([&] { return m_desk->active_window() == b.id; }));

  ASSERT_TRUE(m_desk->activate(a.id));
  EXPECT_TRUE(wait_for([&] { return m_desk->active_window() == a.id && upper(a.id, b.id) == a.id; }));
  EXPECT_TRUE(heard_active(a.id));

  ASSERT_TRUE(m_desk->set_foreign_state(a.id, WindowState::kMinimized));
  EXPECT_TRUE(wait_for([&] { return m_desk->foreign_program(a.id)->state == WindowState::kMinimized; }));
  EXPECT_TRUE(heard(ProgramChanged::Kind::kChanged, a.id));
  EXPECT_NE(m_desk->active_window(), a.id);
  // A minimized window holds no point of the screen.
  Rect f = a.frame;
  EXPECT_NE(m_desk->foreign_window_at(f.x + f.cx / 2, f.y + f.cy / 2), a.id);

  ASSERT_TRUE(m_desk->set_foreign_state(a.id, WindowState::kNormal));
  EXPECT_TRUE(wait_for([&] { return m_desk->foreign_program(a.id)->state == WindowState::kNormal; }));
  // Activating a minimized window restores it.
  ASSERT_TRUE(m_desk->set_foreign_state(b.id, WindowState::kMinimized));
  ASSERT_TRUE(wait_for([&] { return m_desk->foreign_program(b.id)->state == WindowState::kMinimized; }));
  ASSERT_TRUE(m_desk->activate(b.id));
  EXPECT_TRUE(wait_for([&] {
    return m_desk->foreign_program(b.id)->state == WindowState::kNormal && m_desk->active_window() == b.id;
  }));
  // What KWin cannot do is refused.
  EXPECT_FALSE(m_desk->move_foreign(a.id, {0, 0, 100, 100}));
  EXPECT_FALSE(m_desk->set_foreign_visible(a.id, false));
}

TEST_F(KwinWindows, FloatOnTopHoldsOverAWindowActivatedLater) {
  TitledClient one(TITLED_WINDOW, "Floating", "qv.test", "300x200");
  ForeignProgram a = shown("Floating");
  TitledClient two(TITLED_WINDOW, "Below it", "qv.test", "300x200");
  ForeignProgram b = shown("Below it");
  ASSERT_TRUE(wait_for([&] { return upper(a.id, b.id) == b.id; }));

  m_events.clear();
  ASSERT_TRUE(m_desk->restack(a.id, StackPlace::kTop, 0));
  ASSERT_TRUE(wait_for([&] { return upper(a.id, b.id) == a.id; }));
  EXPECT_TRUE(std::any_of(m_events.begin(), m_events.end(), [&](const Event& e) {
    auto* c = std::get_if<StackChanged>(&e);
    return c && c->id == a.id;
  }));
  ASSERT_TRUE(m_desk->activate(b.id));
  ASSERT_TRUE(wait_for([&] { return m_desk->active_window() == b.id; }));
  EXPECT_EQ(upper(a.id, b.id), a.id);
  // Behind a sibling takes the sibling's layer; the bottom is keep below.
  ASSERT_TRUE(m_desk->restack(b.id, StackPlace::kBehind, a.id));
  ASSERT_TRUE(m_desk->restack(a.id, StackPlace::kBottom, 0));
  EXPECT_TRUE(wait_for([&] { return upper(a.id, b.id) == b.id; }));
  EXPECT_FALSE(m_desk->restack(a.id, StackPlace::kBehind, a.id));
}

TEST_F(KwinWindows, OurWindowIsListedOnceAsOurs) {
  TitledClient other(TITLED_WINDOW, "Theirs", "qv.test", "300x200");
  ForeignProgram theirs = shown("Theirs");
  WindowId ours = m_desk->create_surface({"Ours", {100, 100, 200, 150}, true});
  ASSERT_NE(ours, 0u);
  // KWin gives a new window the keyboard: ours is then active, as ours.
  ASSERT_TRUE(wait_for([&] { return m_desk->active_window() == ours; }));
  ASSERT_TRUE(wait_for([&] { return upper(ours, theirs.id) == ours; }));
  for (const ForeignProgram& p : m_desk->foreign_programs()) {
    EXPECT_NE(p.pid, static_cast<uint32_t>(getpid())) << p.title;
    EXPECT_NE(p.title, "Ours");
  }
  EXPECT_FALSE(m_desk->is_foreign(ours));
  auto s = m_desk->stacking();
  EXPECT_EQ(std::count(s.begin(), s.end(), ours), 1);
  EXPECT_EQ(s.size(), 2u);
  // Theirs, activated, comes over ours in KWin's stack.
  ASSERT_TRUE(m_desk->activate(theirs.id));
  EXPECT_TRUE(wait_for([&] { return upper(ours, theirs.id) == theirs.id; }));
  s = m_desk->stacking();
  EXPECT_EQ(std::count(s.begin(), s.end(), ours), 1);
  m_desk->destroy_surface(ours);
}

TEST_F(KwinWindows, FakeInputTypesIntoOurWindow) {
  WindowId ours = m_desk->create_surface({"Typed into", {100, 100, 200, 150}, true});
  ASSERT_TRUE(wait_for([&] { return m_desk->active_window() == ours; }));
  auto typed = [&](uint32_t character) {
    return std::any_of(m_events.begin(), m_events.end(), [&](const Event& e) {
      auto* k = std::get_if<KeyEvent>(&e);
      return k && !k->key_up && k->character == character;
    });
  };
  ASSERT_TRUE(input().key(XKB_KEY_a, 0));
  EXPECT_TRUE(wait_for([&] { return typed('a'); }));
  ASSERT_TRUE(input().key(XKB_KEY_b, 1));  // with Shift held
  EXPECT_TRUE(wait_for([&] { return typed('B'); }));
  m_desk->destroy_surface(ours);
}

// KWin as it runs for a program no installed entry names: no window list.
TEST(KwinWithoutTheWindowList, OnlyOurWindowsAreKnownAndStderrSaysWhyOnce) {
  if (auto missing = wayland_test::KwinServer::missing()) GTEST_SKIP() << *missing;
  wayland_test::KwinServer kwin;
  std::string error;
  ASSERT_TRUE(kwin.start(&error, wayland_test::KwinServer::Restricted::kHidden)) << error;
  auto desk = WaylandDesktop::open(kwin.wayland_display().c_str(), &error);
  ASSERT_TRUE(desk) << error;
  auto within_10s = [](const std::function<bool()>& done) {
    for (auto end = std::chrono::steady_clock::now() + 10s; std::chrono::steady_clock::now() < end;
         std::this_thread::sleep_for(10ms))
      if (done()) return true;
    return false;
  };
  WindowId ours = desk->create_surface({"Ours", {100, 100, 200, 150}, true});
  ASSERT_TRUE(within_10s([&] { return desk->active_window() == ours; }));
  // Theirs is shown once KWin takes the keyboard from ours for it.
  setenv("WAYLAND_DISPLAY", kwin.wayland_display().c_str(), 1);
  TitledClient theirs(TITLED_WINDOW, "Theirs", "qv.test", "300x200");
  unsetenv("WAYLAND_DISPLAY");
  ASSERT_TRUE(within_10s([&] { return desk->active_window() != ours; }));

  testing::internal::CaptureStderr();
  EXPECT_TRUE(desk->foreign_programs().empty());
  EXPECT_TRUE(desk->foreign_programs().empty());
  std::string said = testing::internal::GetCapturedStderr();
  EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
  EXPECT_NE(said.find("only this program's own windows"), std::string::npos) << said;
  EXPECT_EQ(desk->stacking(), std::vector<WindowId>{ours});
  desk->destroy_surface(ours);
}

}  // namespace
