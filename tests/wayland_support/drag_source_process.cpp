// See drag_source_process.h.
#include "drag_source_process.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <thread>

extern char** environ;

namespace wayland_test {

DragSourceProcess::DragSourceProcess(const std::vector<std::string>& arguments) {
  std::vector<std::string> argv{WAYLAND_DRAG_SOURCE};
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  // These point into argv's strings, so they are taken only after argv has its final size.
  std::vector<char*> cargs;
  for (auto& a : argv) cargs.push_back(a.data());
  cargs.push_back(nullptr);
  int out[2];
  // Close-on-exec keeps both pipe ends out of the child, except for the copy made as its standard
  // output.
  if (pipe2(out, O_CLOEXEC) != 0) return;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  if (posix_spawn(&m_pid, WAYLAND_DRAG_SOURCE, &actions, nullptr, cargs.data(), environ) != 0) m_pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  // With our writing end closed, reading reports the end of the output once the child is gone.
  close(out[1]);
  m_out = out[0];
  fcntl(m_out, F_SETFL, O_NONBLOCK);
}

DragSourceProcess::~DragSourceProcess() {
  if (m_pid > 0) {
    kill(m_pid, SIGKILL);
    waitpid(m_pid, nullptr, 0);
  }
  if (m_out >= 0) close(m_out);
}

// It prints "target TYPE" or "target none" at each of the compositor's
// target events.
bool DragSourceProcess::accepted() {
  char piece[256];
  // Reads what is there and stops when the pipe is empty or at its end, without waiting.
  ssize_t n;
  while ((n = read(m_out, piece, sizeof piece)) > 0) m_said.append(piece, static_cast<size_t>(n));
  // Only the latest answer counts: "target none" followed by "target text/plain" is an acceptance.
  size_t last = m_said.rfind("target ");
  return last != std::string::npos && m_said.compare(last, 12, "target none\n") != 0;
}

int DragSourceProcess::wait_exit(std::chrono::milliseconds wait) {
  if (m_pid <= 0) return -1;
  int status = 0;
  auto end = std::chrono::steady_clock::now() + wait;
  while (waitpid(m_pid, &status, WNOHANG) != m_pid) {
    if (std::chrono::steady_clock::now() > end) return -1;  // the destructor ends it
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  // Already reaped, so the destructor must not signal this number, which may by then belong to
  // another process.
  m_pid = -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace wayland_test
