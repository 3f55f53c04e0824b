// Quenvale's corners on KWin (Plasma): the pointer sensors on KWin's
// layer shell and KDE's window list together, a corner switching to the
// window named by title and another to one matched by substring, and the
// top and bottom edge midpoints (21 x 1 pixels) switching by title.
// The test watches KWin's windows through a Wayland desktop of its own.
#include <chrono>
#include <filesystem>
#include <thread>

#include "case_children.h"
#include "desktop/wayland/wayland_desktop.h"
#include "program_titled.h"
#include "kwin_fixture.h"
#include "profile_bytes.h"
#include "titled_client.h"
#include "x11_server.h"  // end_process

namespace qv_e2e {
namespace {

using namespace std::chrono_literals;
using os2::desktop::ForeignProgram;
using os2::desktop::wayland::WaylandDesktop;

// A case writes its settings, starts the titled windows, then Quenvale, and reads the result from
// m_desk, which sees KWin's windows independently of Quenvale.
class CornersOnKwin : public wayland_test::KwinTest {
 protected:
  void SetUp() override {
    KwinTest::SetUp();
    // A fatal failure or skip in the base SetUp only returns from that function, so it has to be
    // checked here before kwin() is used.
    if (IsSkipped() || HasFatalFailure()) return;
    std::string error;
    m_desk = WaylandDesktop::open(kwin().wayland_display().c_str(), &error);
    ASSERT_TRUE(m_desk) << error;
    m_dir = make_case_folder(QUENVALE);
    ASSERT_FALSE(m_dir.empty());
    // Given to the child processes only; the test's own desktop gets the display by name above.
    m_env = {"OS2_DESKTOP=wayland", "WAYLAND_DISPLAY=" + kwin().wayland_display(), "OS2_SYSTEM=" + m_dir + "/system",
             "XDG_RUNTIME_DIR=" + m_dir + "/runtime"};
    set_value("Options", "Delay", le32(50));
    rest();
  }
  void TearDown() override {
    // Quenvale ends first, while the windows and its folder still exist; the folder goes last
    // because the program runs from it. SetUp may have stopped early, so the pid and the folder
    // name are checked.
    if (m_quenvale > 0) x11_test::end_process(m_quenvale);
    m_programs.clear();
    m_desk.reset();
    std::error_code ignored;
    if (!m_dir.empty()) std::filesystem::remove_all(m_dir, ignored);
  }

  void set_value(const std::string& app, const std::string& key, const std::string& bytes) {
    // The value travels as hex, so bytes such as the zeros in a 32-bit number survive the command
    // line.
    ASSERT_EQ(run_child({PRFEDIT, "sethex", m_dir + "/program/QUENVALE.INI", app, key, hex_of(bytes)}, m_env,
                        m_dir + "/output.log"),
              0);
  }
  std::optional<ForeignProgram> titled(const std::string& title) { return wayland_test::program_titled(*m_desk, title); }
  bool wait_for(const std::function<bool()>& done, std::chrono::milliseconds timeout = 10s) {
    for (auto end = std::chrono::steady_clock::now() + timeout; std::chrono::steady_clock::now() < end;
         std::this_thread::sleep_for(10ms)) {
      // Taking the events keeps the window list and the active window current; the events
      // themselves are not needed and are dropped.
      m_desk->take_events();
      if (done()) return true;
    }
    return false;
  }
  std::string active() {
    // With no listed window active the title is empty, which matches none of the names the case
    // waits for.
    auto p = m_desk->foreign_program(m_desk->active_window());
    return p ? p->title : "";
  }
  void start_program(const std::string& title) {
    m_programs.push_back(std::make_unique<wayland_test::TitledClient>(TITLED_WINDOW, title));
    ASSERT_TRUE(wait_for([&] { return titled(title).has_value(); })) << title << " never listed";
  }
  void start_quenvale() {
    m_quenvale = spawn_child({m_dir + "/program/quenvale"}, m_env, {}, m_dir + "/output.log");
    ASSERT_GT(m_quenvale, 0);
    ASSERT_TRUE(wait_for([&] {
      // Quenvale's window is known by the pid of the spawned child, whatever its title.
      for (const ForeignProgram& p : m_desk->foreign_programs())
        if (static_cast<pid_t>(p.pid) == m_quenvale) return true;
      return false;
    }, 30s)) << "Quenvale's window never showed";
  }
  void activate(const std::string& title) {
    auto p = titled(title);
    ASSERT_TRUE(p && m_desk->activate(p->id));
    // The request is only sent by activate(); the change is seen later through the events, so the
    // case must wait before it moves the pointer.
    ASSERT_TRUE(wait_for([&] { return active() == title; })) << active();
  }
  void rest() { input().move_to(kScreenWidth / 2, kScreenHeight / 2, kScreenWidth, kScreenHeight); }
  // Arrives at (x, y) from the rest until done() holds (the first arrivals
  // may come before the sensors are up).
  bool arrive_until(int x, int y, const std::function<bool()>& done) {
    // A round takes up to about 800 ms (100 at rest, 700 at the place), so 15 s allow some
    // nineteen arrivals. Going back to the rest makes each one a new entry into the place. done()
    // must not hold beforehand, or the first round passes without a switch.
    for (auto end = std::chrono::steady_clock::now() + 15s; std::chrono::steady_clock::now() < end;) {
      rest();
      std::this_thread::sleep_for(100ms);
      input().move_to(x, y, kScreenWidth, kScreenHeight);
      if (wait_for(done, 700ms)) return true;
    }
    return false;
  }

  std::unique_ptr<WaylandDesktop> m_desk;
  std::string m_dir;
  std::vector<std::string> m_env;
  std::vector<std::unique_ptr<wayland_test::TitledClient>> m_programs;
  // Stays -1 until start_quenvale(), so TearDown ends no process when none was started.
  pid_t m_quenvale = -1;
};

TEST_F(CornersOnKwin, CornersAndEdgeMidpointsSwitchByTitleAndBySubstring) {
  // All places are set before Quenvale starts. Of the three titles only "Gamma ray" contains
  // "mma".
  set_value("Upper Left", "Windows 0", multi_string({"Alpha"}));
  set_value("Lower Right", "Substring 0", multi_string({"mma"}));
  set_value("Up", "Windows 0", multi_string({"Beta"}));
  set_value("Down", "Windows 0", multi_string({"Alpha"}));
  start_program("Alpha");
  start_program("Gamma ray");
  start_program("Beta");
  start_quenvale();
  // Beta is made active so that each step below has to change the window: Beta, Alpha, Gamma ray,
  // Beta, Alpha.
  activate("Beta");
  EXPECT_TRUE(arrive_until(0, 0, [&] { return active() == "Alpha"; })) << "active: " << active();
  // The last pixel is the size minus one; the corner is reached there on both axes.
  EXPECT_TRUE(arrive_until(kScreenWidth - 1, kScreenHeight - 1, [&] { return active() == "Gamma ray"; }))
      << "active: " << active();
  EXPECT_TRUE(arrive_until(kScreenWidth / 2, 0, [&] { return active() == "Beta"; })) << "active: " << active();
  EXPECT_TRUE(arrive_until(kScreenWidth / 2, kScreenHeight - 1, [&] { return active() == "Alpha"; }))
      << "active: " << active();
}

}  // namespace
}  // namespace qv_e2e
