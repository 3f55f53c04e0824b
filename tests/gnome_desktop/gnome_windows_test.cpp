// Other programs' windows on GNOME Shell through our extension: the
// switch list with titles, process ids and frames in PM's coordinates,
// activation, minimizing and moving, the extension disabled and enabled
// again while the backend runs, the pointer over the whole screen, and a
// resting pointer costing nothing.
#include <dirent.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <string>

#include "desktop/wayland/wayland_desktop.h"
#include "program_titled.h"
#include "gnome_fixture.h"

namespace gnome_test {
namespace {

using namespace std::chrono_literals;
using os2::desktop::ForeignProgram;
using os2::desktop::PointerEvent;
using os2::desktop::ProgramChanged;
using os2::desktop::Rect;
using os2::desktop::WindowId;
using os2::desktop::WindowState;
using os2::desktop::wayland::WaylandDesktop;

// Each test acts through gnome(), which stands for the user and the other programs, and reads the
// effect through m_desk, a desktop the test opens itself on the same shell. The shell's changes
// reach m_desk some time after the call that caused them, so tests poll with wait_for, or
// eventually, before they compare. What wait_for returns is a copy from one poll: its id stays
// usable, but its frame and state can be out of date a moment later.
class GnomeWindowsTest : public GnomeTest {
 protected:
  void SetUp() override {
    GnomeTest::SetUp();
    // A skip or fatal failure in the base SetUp returns only from that function, so it has to be
    // tested here before the shell is used.
    if (IsSkipped() || HasFatalFailure()) return;
    std::string error;
    m_desk = WaylandDesktop::open(gnome().wayland_display().c_str(), &error);
    ASSERT_TRUE(m_desk) << error;
  }
  void TearDown() override {
    // This also runs after a SetUp that stopped early, when m_desk is still null and the window
    // list is empty; both steps then do nothing.
    m_desk.reset();
    for (pid_t w : m_windows) gnome().end_window(w);
  }

  // Does not wait for the window to be listed, so callers follow it with wait_for. The process id
  // is kept for TearDown to end.
  pid_t open_window(const std::string& title) {
    pid_t pid = gnome().start_window(title);
    m_windows.push_back(pid);
    return pid;
  }
  std::optional<ForeignProgram> titled(const std::string& title) { return wayland_test::program_titled(*m_desk, title); }
  // Waits for a window of that title, and for `check` to hold of it.
  template <typename Check>
  std::optional<ForeignProgram> wait_for(const std::string& title, Check check,
                                         std::chrono::milliseconds timeout = 10s) {
    std::optional<ForeignProgram> p;
    eventually([&] { return (p = titled(title)) && check(*p); }, timeout);
    // After a timeout p holds the last poll's result, which may be a listed window that fails the
    // check, so the check is applied once more before p is returned.
    return p && check(*p) ? p : std::nullopt;
  }
  std::optional<ForeignProgram> wait_for(const std::string& title) {
    return wait_for(title, [](const ForeignProgram&) { return true; });
  }
  // Events taken in each poll are added to the caller's `seen` and the whole list is searched
  // again, so a match that came in an earlier poll still counts. The id is a separate argument
  // because a plain function pointer carries no captures. The parameter Event hides
  // os2::desktop::Event here, hence the qualified name for the vector.
  template <typename Event>
  bool saw(std::vector<os2::desktop::Event>& seen, bool (*match)(const Event&, WindowId), WindowId id) {
    for (auto& e : m_desk->take_events()) seen.push_back(e);
    for (auto& e : seen)
      if (auto* x = std::get_if<Event>(&e); x && match(*x, id)) return true;
    return false;
  }

  std::unique_ptr<WaylandDesktop> m_desk;
  // Processes TearDown still has to end; a test that ends one itself must take it out.
  std::vector<pid_t> m_windows;
};

TEST_F(GnomeWindowsTest, SwitchListHoldsOtherProgramsWindowsButNotOurs) {
  pid_t alpha = open_window("Alpha window");
  pid_t beta = open_window("Beta window");
  auto a = wait_for("Alpha window");
  auto b = wait_for("Beta window");
  ASSERT_TRUE(a && b);
  EXPECT_EQ(a->pid, static_cast<uint32_t>(alpha));
  EXPECT_EQ(b->pid, static_cast<uint32_t>(beta));
  EXPECT_NE(a->id, b->id);
  const Rect screen{0, 0, wayland_test::GnomeShell::kWidth, wayland_test::GnomeShell::kHeight};
  for (const ForeignProgram& p : {*a, *b}) {
    SCOPED_TRACE(p.title + " at " + std::to_string(p.frame.x) + "," + std::to_string(p.frame.y) + " " +
                 std::to_string(p.frame.cx) + "x" + std::to_string(p.frame.cy));
    EXPECT_GT(p.frame.cx, 0);
    // The last column of a frame is x + cx - 1: x 100 with cx 200 covers 100 to 299. Both opposite
    // corners must be on the screen.
    EXPECT_TRUE(screen.contains(p.frame.x, p.frame.y) && screen.contains(p.frame.x + p.frame.cx - 1,
                                                                         p.frame.y + p.frame.cy - 1));
    EXPECT_TRUE(m_desk->is_foreign(p.id));
    // The shell may still be placing it: the frame as it is now.
    EXPECT_TRUE(eventually([&] {
      // The frame is fetched anew in each poll and its middle looked up at once. Any foreign
      // window found there will do, since Alpha and Beta may overlap.
      auto now = m_desk->foreign_program(p.id);
      return now && m_desk->foreign_window_at(now->frame.x + now->frame.cx / 2, now->frame.y + now->frame.cy / 2);
    }));
  }

  // A surface of our own is no foreign window.
  os2::desktop::SurfaceInfo info;
  info.title = "Our own";
  info.frame = {100, 100, 200, 150};
  info.visible = true;
  WindowId own = m_desk->create_surface(info);
  // An absence can only be shown by waiting, so a pass takes the full second.
  EXPECT_FALSE(wait_for("Our own", [](auto&) { return true; }, 1s)) << "our own surface listed as another program's";
  m_desk->destroy_surface(own);

  // A window that closes leaves the list, with ProgramChanged.
  std::vector<os2::desktop::Event> seen;
  gnome().end_window(alpha);
  // Keeps TearDown from ending the same process a second time.
  std::erase(m_windows, alpha);
  auto removed = [](const ProgramChanged& c, WindowId id) {
    return c.kind == ProgramChanged::Kind::kRemoved && c.id == id;
  };
  EXPECT_TRUE(eventually([&] { return saw<ProgramChanged>(seen, +removed, a->id); }));
  EXPECT_FALSE(titled("Alpha window"));
  EXPECT_FALSE(m_desk->foreign_program(a->id));
  EXPECT_TRUE(titled("Beta window"));
}

TEST_F(GnomeWindowsTest, ActivateMinimizeRestoreAndMove) {
  open_window("Gamma window");
  auto g = wait_for("Gamma window");
  open_window("Delta window");
  auto d = wait_for("Delta window");
  ASSERT_TRUE(g && d);

  // Delta opened last and may already be active; going to Gamma first makes the later activation
  // of Delta a real change.
  ASSERT_TRUE(m_desk->activate(g->id));
  EXPECT_TRUE(eventually([&] { return m_desk->active_window() == g->id; }));
  ASSERT_TRUE(m_desk->activate(d->id));
  EXPECT_TRUE(eventually([&] { return m_desk->active_window() == d->id; }));
  EXPECT_TRUE(eventually([&] {
    auto stack = m_desk->stacking();
    // Position in the stacking order, which runs from the lowest window to the highest, so a
    // smaller number means further down.
    auto at = [&](WindowId id) { return std::find(stack.begin(), stack.end(), id) - stack.begin(); };
    return at(g->id) < at(d->id);
  })) << "the active window on top";

  ASSERT_TRUE(m_desk->set_foreign_state(g->id, WindowState::kMinimized));
  EXPECT_TRUE(wait_for("Gamma window", [](auto& p) { return p.state == WindowState::kMinimized; }));
  ASSERT_TRUE(m_desk->set_foreign_state(g->id, WindowState::kNormal));
  EXPECT_TRUE(wait_for("Gamma window", [](auto& p) { return p.state == WindowState::kNormal; }));

  // PM's coordinates: the frame's bottom-left corner.
  Rect to{200, 150, d->frame.cx, d->frame.cy};
  ASSERT_TRUE(m_desk->move_foreign(d->id, to));
  auto moved = wait_for("Delta window", [&](auto& p) { return p.frame == to; });
  EXPECT_TRUE(moved) << "at " << titled("Delta window")->frame.x << "," << titled("Delta window")->frame.y;
  EXPECT_EQ(m_desk->foreign_window_at(to.x + 5, to.y + 5), d->id);

  EXPECT_FALSE(m_desk->activate(987654)) << "no such window";

  // Raising and lowering, as floating on top and at the bottom restack.
  auto order_is = [&](WindowId low, WindowId high) {
    return eventually([&] {
      auto stack = m_desk->stacking();
      auto at = [&](WindowId id) { return std::find(stack.begin(), stack.end(), id) - stack.begin(); };
      return at(low) < at(high);
    });
  };
  ASSERT_TRUE(m_desk->restack(g->id, os2::desktop::StackPlace::kTop, 0));
  EXPECT_TRUE(order_is(d->id, g->id));
  // Gamma was just seen above Delta, so the order checked next can only come from this call.
  ASSERT_TRUE(m_desk->restack(g->id, os2::desktop::StackPlace::kBottom, 0));
  EXPECT_TRUE(order_is(g->id, d->id));
}

// The extension goes (disabled, as GNOME Shell also does while it
// restarts one) and comes back: its windows leave the list and return,
// and the backend keeps serving our own surfaces meanwhile.
TEST_F(GnomeWindowsTest, ExtensionDisabledAndEnabledAgain) {
  open_window("Epsilon window");
  ASSERT_TRUE(wait_for("Epsilon window"));

  ASSERT_TRUE(gnome().set_extension_enabled(false));
  ASSERT_TRUE(gnome().wait_for_extension(false));
  EXPECT_TRUE(eventually([&] { return !titled("Epsilon window"); }));
  os2::desktop::SurfaceInfo info;
  info.title = "Still ours";
  info.frame = {10, 10, 120, 90};
  info.visible = true;
  WindowId own = m_desk->create_surface(info);
  EXPECT_NE(own, 0u);
  EXPECT_TRUE(m_desk->surface_info(own));
  m_desk->destroy_surface(own);

  ASSERT_TRUE(gnome().set_extension_enabled(true));
  ASSERT_TRUE(gnome().wait_for_extension(true));
  // Looked up again so that the activation below uses the id of the new listing, not one from
  // before the extension went.
  auto back = wait_for("Epsilon window");
  ASSERT_TRUE(back);
  EXPECT_TRUE(m_desk->activate(back->id)) << "actions reach the extension again";
}

// Started on GNOME Shell without the extension: one line says how to
// enable it, once, and the windows come when it is enabled.
TEST_F(GnomeWindowsTest, WithoutTheExtensionSaysOnceHowToEnableItThenTakesItWhenItComes) {
  open_window("Zeta window");
  // Zeta is known to be listed before the extension goes, so the empty list further down is not
  // just a window that was slow to open.
  ASSERT_TRUE(wait_for("Zeta window"));
  // The old desktop is closed first, so that the next one starts with the extension already off.
  m_desk.reset();
  ASSERT_TRUE(gnome().set_extension_enabled(false));
  ASSERT_TRUE(gnome().wait_for_extension(false));
  std::string error;
  m_desk = WaylandDesktop::open(gnome().wayland_display().c_str(), &error);
  ASSERT_TRUE(m_desk) << error;
  testing::internal::CaptureStderr();
  EXPECT_TRUE(m_desk->foreign_programs().empty());
  m_desk->watch_pointer(true);
  m_desk->foreign_programs();
  std::string said = testing::internal::GetCapturedStderr();
  // Three calls were made without the extension, and one newline in all means only one of them
  // spoke.
  EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
  EXPECT_NE(said.find("gnome-extensions enable quenvale@quenvale.org"), std::string::npos) << said;

  ASSERT_TRUE(gnome().set_extension_enabled(true));
  ASSERT_TRUE(gnome().wait_for_extension(true));
  EXPECT_TRUE(wait_for("Zeta window"));
  ASSERT_TRUE(gnome().move_pointer(50, 60));
  EXPECT_TRUE(eventually([&] {
    for (auto& e : m_desk->take_events())
      if (auto* p = std::get_if<PointerEvent>(&e); p && p->state.x == 50) return true;
    return false;
  })) << "the pointer watch asked for before the extension came";
  m_desk->watch_pointer(false);
}

// Voluntary context switches of every thread of the process but the
// calling one.
long other_threads_wakeups() {
  // Linux adds to this count when a thread gives up the processor to wait, so a thread that stays
  // asleep adds nothing. The caller is left out because its own sleep would count.
  long total = 0;
  DIR* tasks = opendir("/proc/self/task");
  if (!tasks) return -1;
  std::string me = std::to_string(gettid());
  while (dirent* e = readdir(tasks)) {
    if (e->d_name[0] == '.' || me == e->d_name) continue;
    std::ifstream status(std::string("/proc/self/task/") + e->d_name + "/status");
    std::string line;
    // The prefix is 24 characters long, hence the substr; matching at the line's start also passes
    // over the nonvoluntary count. A thread that ended meanwhile has no file to read and adds
    // nothing.
    while (std::getline(status, line))
      if (line.starts_with("voluntary_ctxt_switches:")) total += std::stol(line.substr(24));
  }
  closedir(tasks);
  return total;
}

TEST_F(GnomeWindowsTest, PointerComesAsEventsWhileWatchedIsAskedForOtherwiseAndCostsNothingResting) {
  m_desk->watch_pointer(true);
  // x and y must match in the same event, so a point passed on the way does not count.
  auto moved_to = [&](int32_t x, int32_t y) {
    return eventually([&] {
      for (auto& e : m_desk->take_events())
        if (auto* p = std::get_if<PointerEvent>(&e); p && p->state.x == x && p->state.y == y) return true;
      return false;
    });
  };
  // The shell counts rows from the top and PM from the bottom: row 0 is kHeight - 1, and row 200
  // lies 200 below that.
  ASSERT_TRUE(gnome().move_pointer(300, 200));
  EXPECT_TRUE(moved_to(300, wayland_test::GnomeShell::kHeight - 1 - 200)) << "PM's y counts up";
  EXPECT_EQ(m_desk->pointer().x, 300);
  EXPECT_EQ(m_desk->pointer().y, wayland_test::GnomeShell::kHeight - 1 - 200);

  std::this_thread::sleep_for(300ms);  // whatever the move set off is over
  m_desk->take_events();
  long before = other_threads_wakeups();
  // Nothing here calls m_desk during the sleep, so any difference comes from the other threads
  // alone; one that polled every 100 ms would add about 20.
  std::this_thread::sleep_for(2s);
  long after = other_threads_wakeups();
  EXPECT_EQ(after - before, 0) << "the backend woke while the pointer rested";

  m_desk->watch_pointer(false);
  // Drops what was queued while the watch was still on, so that an event found below must have
  // come after it ended.
  m_desk->take_events();
  ASSERT_TRUE(gnome().move_pointer(400, 300));
  std::this_thread::sleep_for(300ms);
  bool any = false;
  for (auto& e : m_desk->take_events()) any |= std::holds_alternative<PointerEvent>(e);
  EXPECT_FALSE(any) << "pointer events while nothing watches";
  // The last watched position was 300, 200 in the shell's coordinates, so a remembered one would
  // fail both checks.
  EXPECT_EQ(m_desk->pointer().x, 400) << "asked of the extension";
  EXPECT_EQ(m_desk->pointer().y, wayland_test::GnomeShell::kHeight - 1 - 300);
}

}  // namespace
}  // namespace gnome_test
