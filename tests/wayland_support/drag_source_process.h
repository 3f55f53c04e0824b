// The tests' drag source of another client (wayland_drag_source) as a
// child process: started on the compositor WAYLAND_DISPLAY names, with
// what it says of the target's answers read as they come, and its exit
// status (0 dropped and finished, 1 cancelled).
#pragma once

#include <sys/types.h>

#include <chrono>
#include <string>
#include <vector>

namespace wayland_test {

class DragSourceProcess {
 public:
  // `arguments`: the program's options, title and URIs. running() is
  // false when it could not start.
  explicit DragSourceProcess(const std::vector<std::string>& arguments);
  ~DragSourceProcess();
  DragSourceProcess(const DragSourceProcess&) = delete;
  DragSourceProcess& operator=(const DragSourceProcess&) = delete;

  bool running() const { return m_pid > 0; }
  // True when the target's latest answer accepted the drag (the
  // compositor told the source the type the target would take).
  bool accepted();
  // The exit status once it ended, -1 when it did not within `wait` (it is
  // then ended).
  int wait_exit(std::chrono::milliseconds wait = std::chrono::seconds(10));

 private:
  pid_t m_pid = -1;
  int m_out = -1;  // its standard output, non-blocking
  std::string m_said;
};

}  // namespace wayland_test
