// GoogleTest base for Quenvale run as a program on a private Xvfb with
// openbox: real programs (xmessage) beside it, its configuration written
// with prfedit before it starts, the pointer and keys driven with XTest
// (which makes XInput2 raw events, as a mouse does; a warp would not).
// The corner delay is real time here, so the profile sets a short one;
// every wait is bounded and ends as soon as what it waits for holds.
// Include this before any other X header (see x11_fixture.h).
#pragma once

#include "x11_fixture.h"

#include "case_children.h"
#include "profile_bytes.h"

#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace qv_e2e {

struct Rect {
  int x = 0, y = 0, width = 0, height = 0;
  bool contains(int px, int py) const { return px >= x && px < x + width && py >= y && py < y + height; }
};

class QuenvaleProcessTest : public x11_test::X11Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // The profile beside the program, written before Quenvale starts.
  void set_value(const std::string& app, const std::string& key, const std::string& bytes);
  void set_option(const std::string& key, const std::string& bytes) { set_value("Options", key, bytes); }
  void set_titles(const std::string& position, int state, const std::vector<std::string>& titles);
  void set_substrings(const std::string& position, int state, const std::vector<std::string>& parts);
  void set_window_options(const std::string& position, int state, uint8_t options);

  // A real program's window (xmessage), mapped and managed.
  unsigned long start_program(const std::string& title, int x, int y);
  void start_quenvale();

  // Children started with the test's environment and output to output.log.
  pid_t spawn(const std::vector<std::string>& argv, const std::vector<std::string>& extra_env = {});
  int run(const std::vector<std::string>& argv);

  // What the window manager says about the screen.
  std::vector<unsigned long> clients();
  std::vector<unsigned long> stacking();  // bottom to top
  unsigned long client_titled(const std::string& title);
  unsigned long client_of_pid(pid_t pid);
  unsigned long active();
  // "title (pid)" of a client, for failure messages.
  std::string describe(unsigned long client);
  bool iconic(unsigned long client);
  Rect frame_of(unsigned long client);
  // The position of `client` in the stacking order, from the bottom.
  int stack_index(unsigned long client);

  // The pointer goes from where it rests (kRest) to (x, y) with what
  // `hold` presses held, until `done` holds. An arrival that did not take
  // (motions the desktop merged into one) is tried again; the pointer
  // returns to its rest and `hold` releases each time.
  static constexpr int kRestX = 1000, kRestY = 650;
  // Makes `gesture` again until `done` holds, for a bounded time.
  ::testing::AssertionResult repeat_until(const std::function<void()>& gesture, const std::function<bool()>& done);
  ::testing::AssertionResult arrive_until(int x, int y, const std::function<bool()>& done,
                                          const std::function<void(bool down)>& hold = {});

  // The pointer stays a moment where it is, as a user's does: motions that
  // reach the desktop together are taken as one, where the pointer ended.
  static void dwell();

  // Input as a user gives it.
  void activate(unsigned long client);
  void raise(unsigned long client);
  void move_pointer(int x, int y);
  void press_button(unsigned button, bool down);
  void press_key(unsigned long keysym, bool down);

  // The test process itself becomes a program of the layer with the same
  // system profile and runtime folder as its children.
  void join_layer();

  std::string log();

  std::filesystem::path m_dir;
  std::vector<std::string> m_env;
  std::vector<pid_t> m_children;
  pid_t m_quenvale = -1;
};

}  // namespace qv_e2e
