// Quenvale itself on GNOME Shell: its corners switch to other programs'
// windows through the extension, by title, by substring and by the shift
// keys held while the pointer arrives, nothing happens when the pointer
// leaves before the delay, and a window brought to the pointer is
// minimized once the pointer leaves it. Quenvale runs as its own process, its
// profile written with prfedit before it starts; the test watches the
// windows through a Wayland desktop of its own.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <functional>

#include "case_children.h"
#include "corner_ids.h"
#include "desktop/wayland/wayland_desktop.h"
#include "program_titled.h"
#include "gnome_fixture.h"
#include "profile_bytes.h"
#include "x11_server.h"  // end_process

namespace gnome_test {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using os2::desktop::ForeignProgram;
using os2::desktop::WindowId;
using os2::desktop::wayland::WaylandDesktop;

constexpr uint32_t kLeftShift = 42;
constexpr double kRestX = 640, kRestY = 400;

class GnomeSwitching : public GnomeTest {
 protected:
  void SetUp() override {
    GnomeTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    m_dir = qv_e2e::make_case_folder(QUENVALE);
    ASSERT_FALSE(m_dir.empty());
    m_env = {"OS2_SYSTEM=" + (m_dir / "system").string(), "XDG_RUNTIME_DIR=" + (m_dir / "runtime").string()};
    set_value("Options", "Delay", qv_e2e::le32(50));
    std::string error;
    m_desk = WaylandDesktop::open(gnome().wayland_display().c_str(), &error);
    ASSERT_TRUE(m_desk) << error;
    gnome().move_pointer(kRestX, kRestY);
  }
  void TearDown() override {
    for (pid_t p : m_children) x11_test::end_process(p);
    for (pid_t w : m_windows) gnome().end_window(w);
    m_desk.reset();
    gnome().key(kLeftShift, false);
    if (HasFailure()) {
      std::ifstream log(m_dir / "output.log");
      std::fprintf(stderr, "--- Quenvale's output ---\n%s\n", std::string(std::istreambuf_iterator<char>(log), {}).c_str());
    }
    std::error_code ignored;
    if (!m_dir.empty()) fs::remove_all(m_dir, ignored);
  }

  // A child with the test's environment but its own layer state, output
  // appended to output.log.
  pid_t spawn(const std::vector<std::string>& argv) {
    return qv_e2e::spawn_child(argv, m_env, {}, (m_dir / "output.log").string());
  }
  void set_value(const std::string& app, const std::string& key, const std::string& bytes) {
    ASSERT_EQ(qv_e2e::run_child({PRFEDIT, "sethex", (m_dir / "program" / "QUENVALE.INI").string(), app, key,
                                 qv_e2e::hex_of(bytes)},
                                m_env, (m_dir / "output.log").string()),
              0);
  }
  // A multi-string value of a place's list for a TriggerState.
  void set_list(const std::string& place, const std::string& kind, int state, const std::string& item) {
    set_value(place, kind + " " + std::to_string(state), item + std::string("\0\0", 2));
  }

  std::optional<ForeignProgram> titled(const std::string& title) { return wayland_test::program_titled(*m_desk, title); }
  WindowId open_window(const std::string& title) {
    m_windows.push_back(gnome().start_window(title));
    std::optional<ForeignProgram> p;
    eventually([&] { return (p = titled(title)).has_value(); });
    return p ? p->id : 0;
  }
  std::string active_title() {
    auto p = m_desk->foreign_program(m_desk->active_window());
    return p ? p->title : "(none)";
  }
  // Two programs, the second one active, and Quenvale running.
  void start_two(const std::string& first, const std::string& second) {
    ASSERT_NE(open_window(first), 0u);
    WindowId b = open_window(second);
    ASSERT_NE(b, 0u);
    pid_t q = spawn({(m_dir / "program" / "quenvale").string()});
    ASSERT_GT(q, 0);
    m_children.push_back(q);
    ASSERT_TRUE(eventually(
        [&] {
          for (const ForeignProgram& p : m_desk->foreign_programs())
            if (p.pid == static_cast<uint32_t>(q)) return true;
          return false;
        },
        30s))
        << "Quenvale's window did not show";
    // The shell may give Quenvale's new window the focus a moment after it
    // shows: the second one is active once it stays so.
    ASSERT_TRUE(eventually(
        [&] {
          m_desk->activate(b);
          return eventually([&] { return active_title() == second; }, 2s) &&
                 !eventually([&] { return active_title() != second; }, 700ms);
        },
        15s))
        << "active: " << active_title();
  }
  // The pointer goes from its rest to (x, y) with `keys` held, again until
  // `title` is active (an arrival before Quenvale watched is lost).
  ::testing::AssertionResult switches_to(const std::string& title, double x, double y,
                                         const std::vector<uint32_t>& keys = {}) {
    for (auto give_up = std::chrono::steady_clock::now() + 15s; std::chrono::steady_clock::now() < give_up;) {
      gnome().move_pointer(kRestX, kRestY);
      for (uint32_t k : keys) gnome().key(k, true);
      gnome().move_pointer(x, y);
      bool done = eventually([&] { return active_title() == title; }, 700ms);
      for (uint32_t k : keys) gnome().key(k, false);
      gnome().move_pointer(kRestX, kRestY);
      if (done) return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "the active window stayed " << active_title();
  }

  fs::path m_dir;
  std::vector<std::string> m_env;
  std::unique_ptr<WaylandDesktop> m_desk;
  std::vector<pid_t> m_children, m_windows;
};

TEST_F(GnomeSwitching, CornerSwitchesByTitleAndEdgeMidpointBySubstring) {
  set_list("Upper Left", "Windows", 0, "Alpha window");
  set_list("Right", "Substring", 0, "mma r");
  start_two("Alpha window", "Gamma ray window");
  EXPECT_TRUE(switches_to("Alpha window", 0, 0));
  EXPECT_TRUE(switches_to("Gamma ray window", wayland_test::GnomeShell::kWidth - 1,
                          wayland_test::GnomeShell::kHeight / 2));
}

// Shift held is TriggerState 32: its entry names the other window.
TEST_F(GnomeSwitching, ShiftHeldPicksTheEntryOfItsState) {
  set_list("Lower Right", "Windows", 0, "Alpha window");
  set_list("Lower Right", "Windows", 32, "Beta window");
  start_two("Alpha window", "Beta window");
  EXPECT_TRUE(switches_to("Alpha window", wayland_test::GnomeShell::kWidth - 1,
                          wayland_test::GnomeShell::kHeight - 1));
  EXPECT_TRUE(switches_to("Beta window", wayland_test::GnomeShell::kWidth - 1,
                          wayland_test::GnomeShell::kHeight - 1, {kLeftShift}));
}

TEST_F(GnomeSwitching, LeavingBeforeTheDelayDoesNothing) {
  set_value("Options", "Delay", qv_e2e::le32(1000));
  set_list("Upper Left", "Windows", 0, "Alpha window");
  start_two("Alpha window", "Beta window");
  gnome().move_pointer(0, 0);
  std::this_thread::sleep_for(150ms);  // a user's brief touch of the corner
  gnome().move_pointer(kRestX, kRestY);
  EXPECT_FALSE(eventually([&] { return active_title() != "Beta window"; }, 1500ms)) << active_title();
}

// Brought to the pointer at the place that acted; then the pointer passes
// through the window and out to its rest: the shell tells the pointer
// everywhere, so leaving the window is seen and it is minimized.
TEST_F(GnomeSwitching, BringToPointerThenMinimizeOnLeave) {
  constexpr int32_t kWidth = wayland_test::GnomeShell::kWidth, kHeight = wayland_test::GnomeShell::kHeight;
  set_list("Lower Right", "Windows", 0, "Alpha window");
  set_value("Lower Right", "Options 0", std::string(1, static_cast<char>(WO_TO_POINTER | WO_MINIMIZE_ON_LEAVE)));
  start_two("Alpha window", "Beta window");
  ASSERT_TRUE(switches_to("Alpha window", kWidth - 1, kHeight - 1));
  std::optional<ForeignProgram> alpha;
  ASSERT_TRUE(eventually([&] {
    alpha = titled("Alpha window");
    return alpha && alpha->frame.x + alpha->frame.cx >= kWidth - 2 && alpha->frame.y <= 1;
  })) << "Alpha window was not brought to the corner";
  // The shell's coordinates count from the top left.
  double x = alpha->frame.x + alpha->frame.cx / 2.0, y = kHeight - 1 - (alpha->frame.y + alpha->frame.cy / 2.0);
  EXPECT_TRUE(eventually(
      [&] {
        gnome().move_pointer(x, y);
        std::this_thread::sleep_for(150ms);
        gnome().move_pointer(kRestX, kRestY);
        return eventually([&] {
          auto p = titled("Alpha window");
          return p && p->state == os2::desktop::WindowState::kMinimized;
        }, 700ms);
      },
      15s))
      << "Alpha window was not minimized";
}

}  // namespace
}  // namespace gnome_test
