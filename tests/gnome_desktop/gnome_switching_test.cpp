// Quenvale itself on GNOME Shell: its corners switch to other programs'
// windows through the extension, by title, by substring and by the shift
// keys held while the pointer arrives, and nothing happens when the
// pointer leaves before the delay. Quenvale runs as its own process, its
// profile written with prfedit before it starts; the test watches the
// windows through a Wayland desktop of its own.
#include <fcntl.h>
#include <unistd.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <functional>

#include "desktop/wayland/wayland_desktop.h"
#include "gnome_fixture.h"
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

// A profile value as prfedit's sethex takes it.
std::string hex(const std::string& bytes) {
  static const char digits[] = "0123456789abcdef";
  std::string out;
  for (unsigned char c : bytes) out.append({digits[c >> 4], digits[c & 15]});
  return out;
}

class GnomeSwitching : public GnomeTest {
 protected:
  void SetUp() override {
    GnomeTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    char tmpl[] = "/tmp/qv-gnome-e2e-XXXXXX";
    ASSERT_TRUE(mkdtemp(tmpl));
    m_dir = tmpl;
    for (const char* sub : {"program", "system", "runtime"}) fs::create_directories(m_dir / sub);
    fs::permissions(m_dir / "runtime", fs::perms::owner_all);
    fs::create_symlink(QUENVALE, m_dir / "program" / "quenvale");
    set_value("Options", "Delay", std::string("\x32\0\0\0", 4));  // 50 ms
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
    std::vector<char*> args;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    const std::string system = (m_dir / "system").string(), runtime = (m_dir / "runtime").string();
    const std::string log = (m_dir / "output.log").string();
    pid_t pid = fork();
    if (pid != 0) return pid;
    setenv("OS2_SYSTEM", system.c_str(), 1);
    setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    int out = open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
    dup2(out, 1);
    dup2(out, 2);
    execv(args[0], args.data());
    _exit(127);
  }
  void set_value(const std::string& app, const std::string& key, const std::string& bytes) {
    pid_t pid = spawn({PRFEDIT, "sethex", (m_dir / "program" / "QUENVALE.INI").string(), app, key, hex(bytes)});
    int status = -1;
    ASSERT_GT(pid, 0);
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  // A multi-string value of a place's list for a TriggerState.
  void set_list(const std::string& place, const std::string& kind, int state, const std::string& item) {
    set_value(place, kind + " " + std::to_string(state), item + std::string("\0\0", 2));
  }

  std::optional<ForeignProgram> titled(const std::string& title) {
    for (const ForeignProgram& p : m_desk->foreign_programs())
      if (p.title == title) return p;
    return std::nullopt;
  }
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
  set_value("Options", "Delay", std::string("\xe8\x03\0\0", 4));  // 1000 ms
  set_list("Upper Left", "Windows", 0, "Alpha window");
  start_two("Alpha window", "Beta window");
  gnome().move_pointer(0, 0);
  std::this_thread::sleep_for(150ms);  // a user's brief touch of the corner
  gnome().move_pointer(kRestX, kRestY);
  EXPECT_FALSE(eventually([&] { return active_title() != "Beta window"; }, 1500ms)) << active_title();
}

}  // namespace
}  // namespace gnome_test
