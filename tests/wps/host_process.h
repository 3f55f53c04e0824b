// The shell host as a child process of a test: started with the case's
// OS2_SYSTEM and XDG_RUNTIME_DIR, ready once it answers a request, and
// stopped (or killed) at the end.
#pragma once

#include <sys/types.h>

#include <optional>

namespace wps_test {

class HostProcess {
 public:
  ~HostProcess();

  // Starts wpshost and waits until it serves; false when it does not.
  bool start();
  // Runs wpshost and waits for it to end by itself: its exit status.
  static int run_to_end();
  // Asks the host to stop and waits: its exit status, none if it hung.
  std::optional<int> stop();
  // Sends a signal and waits: the exit status, none if it hung.
  std::optional<int> signal(int signo);
  pid_t pid() const { return m_pid; }

 private:
  std::optional<int> wait_for_end();
  pid_t m_pid = -1;
};

}  // namespace wps_test
