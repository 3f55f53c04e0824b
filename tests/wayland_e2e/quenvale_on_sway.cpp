/*
 * Runs Quenvale as a child process on the suite's sway and judges it by what sway's IPC reports
 * about the windows. SetUp makes a case folder and one environment that prfedit and Quenvale both
 * get, so values stored by the set_ methods are in the profile before start_quenvale. A case
 * stores its values, opens client windows, starts Quenvale, then sends the pointer from its rest
 * point to a target. Results are polled against a deadline, as nothing here is told when sway or
 * Quenvale has acted.
 */
#include "quenvale_on_sway.h"

#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

#include "case_children.h"
#include "profile_bytes.h"

namespace qv_e2e {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

void QuenvaleOnSway::SetUp() {
  WaylandTest::SetUp();
  // A skip or fatal failure in the base only returns from the base's SetUp, so it is asked for
  // again here. m_dir then stays empty and m_quenvale -1, which TearDown tests for.
  if (IsSkipped() || HasFatalFailure()) return;
  m_dir = make_case_folder(QUENVALE);
  ASSERT_FALSE(m_dir.empty());
  m_env = {"OS2_DESKTOP=wayland", "WAYLAND_DISPLAY=" + sway().wayland_display(), "SWAYSOCK=" + sway().ipc_socket(),
           "OS2_SYSTEM=" + (m_dir / "system").string(), "XDG_RUNTIME_DIR=" + (m_dir / "runtime").string()};
  set_value("Options", "Delay", le32(50));  // milliseconds
  move_pointer(kRestX, kRestY);
}

void QuenvaleOnSway::TearDown() {
  if (m_quenvale > 0) {
    // Ended and reaped first, so the log printed below holds its last output and it no longer uses
    // the folder when that is removed.
    kill(m_quenvale, SIGTERM);
    int status = 0;
    waitpid(m_quenvale, &status, 0);
  }
  m_programs.clear();
  // Off every window, so sway's last events name none of them.
  if (!IsSkipped()) move_pointer(kRestX, 799);
  if (HasFailure()) std::fprintf(stderr, "--- output of the programs ---\n%s\n", log().c_str());
  std::error_code ignored;
  if (!m_dir.empty()) fs::remove_all(m_dir, ignored);
}

void QuenvaleOnSway::set_value(const std::string& app, const std::string& key, const std::string& bytes) {
  ASSERT_EQ(run_child({PRFEDIT, "sethex", (m_dir / "program" / "QUENVALE.INI").string(), app, key, hex_of(bytes)},
                      m_env, (m_dir / "output.log").string()),
            0);
}

void QuenvaleOnSway::set_titles(const std::string& position, int state, const std::vector<std::string>& titles) {
  // The state becomes part of the key: state 1 is stored under "Windows 1" of the position's
  // section.
  set_value(position, "Windows " + std::to_string(state), multi_string(titles));
}

void QuenvaleOnSway::set_substrings(const std::string& position, int state, const std::vector<std::string>& parts) {
  set_value(position, "Substring " + std::to_string(state), multi_string(parts));
}

void QuenvaleOnSway::set_window_options(const std::string& position, int state, uint8_t options) {
  set_value(position, "Options " + std::to_string(state), std::string(1, static_cast<char>(options)));
}

void QuenvaleOnSway::start_program(const std::string& title) {
  // Stored before the checks, so TearDown's clear() also covers a program whose window never
  // showed.
  m_programs.push_back(std::make_unique<wayland_test::TitledClient>(TITLED_WINDOW, title));
  ASSERT_GT(m_programs.back()->pid(), 0);
  ASSERT_TRUE(wait_for([&] {
    auto v = view(title);
    return v && v->visible;
  })) << title << " never showed";
}

void QuenvaleOnSway::start_quenvale() {
  m_quenvale = spawn_child({(m_dir / "program" / "quenvale").string()}, m_env, {}, (m_dir / "output.log").string());
  ASSERT_GT(m_quenvale, 0);
  ASSERT_TRUE(wait_for([&] {
    auto views = wayland_test::sway_views(sway());
    if (!views) return false;
    // Matched by process id, so no window title of Quenvale's has to be known here.
    for (const auto& v : *views)
      if (v.pid == m_quenvale && v.visible) return true;
    return false;
  }, 30000)) << "Quenvale's window never showed";
}

std::optional<wayland_test::SwayView> QuenvaleOnSway::view(const std::string& title) {
  return wayland_test::sway_view_titled(sway(), title);
}

std::string QuenvaleOnSway::focused() {
  auto views = wayland_test::sway_views(sway());
  if (views)
    for (const auto& v : *views)
      if (v.focused) return v.title;
  return "";
}

void QuenvaleOnSway::focus(const std::string& title) {
  // The criterion is a pattern anchored at both ends: "Edit" does not also match "Editor".
  ASSERT_TRUE(sway().message("'[title=\"^" + title + "$\"] focus'"));
  ASSERT_TRUE(wait_for([&] { return focused() == title; })) << focused();
}

bool QuenvaleOnSway::wait_for(const std::function<bool()>& done, int milliseconds) {
  auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
  // done() is asked before the clock, so it runs at least once even with a wait of 0.
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(10ms);
  }
  return true;
}

::testing::AssertionResult QuenvaleOnSway::arrive_until(int x, int y, const std::function<bool()>& done) {
  auto give_up = std::chrono::steady_clock::now() + 15s;
  int tries = 0;
  // A failed try takes at least 100 + 700 ms, so 15 s allow at most 19 tries. The clock is read
  // only between tries, so the last one may end after the limit.
  do {
    ++tries;
    move_pointer(kRestX, kRestY);
    std::this_thread::sleep_for(100ms);
    move_pointer(x, y);
    if (wait_for(done, 700)) {
      // Back to the rest on success too, so the next call starts with a real arrival.
      move_pointer(kRestX, kRestY);
      return ::testing::AssertionSuccess();
    }
  } while (std::chrono::steady_clock::now() < give_up);
  move_pointer(kRestX, kRestY);
  return ::testing::AssertionFailure() << "nothing happened at " << x << "," << y << " in " << tries
                                       << " tries; focused: " << focused();
}

void QuenvaleOnSway::move_pointer(int x, int y) { input().move_to(x, y, kScreenWidth, kScreenHeight); }

std::string QuenvaleOnSway::log() {
  std::ifstream in(m_dir / "output.log");
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

}  // namespace qv_e2e
