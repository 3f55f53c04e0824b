// A private X server for tests: Xvfb on a free display number with openbox
// as its window manager. start() returns once both are ready (Xvfb has
// written its display number, openbox has set _NET_SUPPORTING_WM_CHECK);
// stop() ends both by process id. Nothing here guesses with fixed sleeps.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>

typedef struct _XDisplay Display;

namespace x11_test {

// The first program the fixture needs that is not on PATH, if any.
std::optional<std::string> missing_program();

class X11Server {
 public:
  X11Server() = default;
  X11Server(const X11Server&) = delete;
  X11Server& operator=(const X11Server&) = delete;
  ~X11Server() { stop(); }

  // Starts Xvfb (1280x800x24, no TCP) and, unless told not to, openbox. On
  // failure ends what it started and says why in *error.
  bool start(std::string* error, bool window_manager = true);
  void stop();

  bool running() const { return m_xvfb > 0; }
  // ":N"
  const std::string& display_name() const { return m_name; }
  pid_t xvfb_pid() const { return m_xvfb; }
  pid_t wm_pid() const { return m_wm; }

 private:
  bool start_xvfb(std::string* error);
  bool start_wm(std::string* error);

  pid_t m_xvfb = -1;
  pid_t m_wm = -1;
  std::string m_name;
};

// Checks done() after every X event that reaches `display` and at least
// every few milliseconds, until it holds or the timeout passes. Gives
// done()'s last answer.
bool wait_until(Display* display, const std::function<bool()>& done,
                std::chrono::milliseconds timeout = std::chrono::seconds(10));

// Ends a child process: SIGTERM, a bounded wait, then SIGKILL. Reaps it.
void end_process(pid_t pid);

// One server for a whole program (a benchmark), started on first use with
// DISPLAY set to it; a server that does not start ends the program with
// one line on stderr.
X11Server& program_server();

}  // namespace x11_test
