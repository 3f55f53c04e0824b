// Another program's window for tests: runs wayland_titled_window (its path
// given) on the compositor WAYLAND_DISPLAY names, with a pipe to its
// standard input to retitle it. close() ends it by its process id.
#pragma once

#include <sys/types.h>

#include <string>

namespace wayland_test {

class TitledClient {
 public:
  // Starts the program; pid() is -1 when it could not start.
  TitledClient(const std::string& program, const std::string& title, const std::string& app_id = "titled.test",
               const std::string& size = "320x200");
  ~TitledClient() { close(); }
  TitledClient(const TitledClient&) = delete;
  TitledClient& operator=(const TitledClient&) = delete;

  pid_t pid() const { return m_pid; }
  bool retitle(const std::string& title);
  // SIGTERM, then waits for it; its exit status, -1 when it did not run
  // or was killed.
  int close();

 private:
  pid_t m_pid = -1;
  int m_stdin = -1;
};

}  // namespace wayland_test
