// GoogleTest base for Quenvale run as a program on a private headless
// sway (the suite's, wayland_fixture.h) with sway's IPC, as in a sway
// session: real client windows beside it (wayland_titled_window), its
// configuration written with prfedit before it starts, the pointer moved
// by the virtual pointer. The corner delay is real time here, so the
// profile sets a short one; every wait is bounded and ends as soon as
// what it waits for holds.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "titled_client.h"
#include "wayland_fixture.h"

namespace qv_e2e {

class QuenvaleOnSway : public wayland_test::WaylandTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  void set_value(const std::string& app, const std::string& key, const std::string& bytes);
  void set_titles(const std::string& position, int state, const std::vector<std::string>& titles);
  void set_substrings(const std::string& position, int state, const std::vector<std::string>& parts);
  void set_window_options(const std::string& position, int state, uint8_t options);

  // Another program's window, shown (sway lists it).
  void start_program(const std::string& title);
  void start_quenvale();

  // What sway shows: the view titled so, and the focused one's title.
  std::optional<wayland_test::SwayView> view(const std::string& title);
  std::string focused();
  void focus(const std::string& title);

  // Waits for done() for a bounded time, checking every few milliseconds.
  bool wait_for(const std::function<bool()>& done, int milliseconds = 10000);
  // The pointer goes from its rest to (x, y) of the layout until done()
  // holds, again after a return to the rest while it does not (the first
  // arrivals may come before the sensors are up).
  ::testing::AssertionResult arrive_until(int x, int y, const std::function<bool()>& done);
  void move_pointer(int x, int y);
  static constexpr int kRestX = 640, kRestY = 420;

  std::string log();

  std::filesystem::path m_dir;
  std::vector<std::string> m_env;
  std::vector<std::unique_ptr<wayland_test::TitledClient>> m_programs;
  pid_t m_quenvale = -1;
};

}  // namespace qv_e2e
