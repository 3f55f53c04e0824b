// See titled_client.h.
#include "titled_client.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

namespace wayland_test {

// Runs the window program as a child and holds the write end of a pipe to its standard input;
// retitle sends a line through it, and close, which the destructor also calls, ends and reaps the
// child.
TitledClient::TitledClient(const std::string& program, const std::string& title, const std::string& app_id,
                           const std::string& size) {
  int fds[2];
  // Both ends are close-on-exec, so the child keeps just the copy that adddup2 makes as its
  // standard input.
  if (pipe2(fds, O_CLOEXEC) != 0) return;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fds[0], STDIN_FILENO);
  const char* argv[] = {program.c_str(), title.c_str(), app_id.c_str(), size.c_str(), nullptr};
  pid_t pid = -1;
  if (posix_spawn(&pid, program.c_str(), &actions, nullptr, const_cast<char**>(argv), environ) == 0) m_pid = pid;
  posix_spawn_file_actions_destroy(&actions);
  ::close(fds[0]);
  m_stdin = fds[1];
}

bool TitledClient::retitle(const std::string& title) {
  std::string line = title + "\n";
  return m_stdin >= 0 && write(m_stdin, line.data(), line.size()) == static_cast<ssize_t>(line.size());
}

int TitledClient::close() {
  if (m_stdin >= 0) ::close(m_stdin);
  m_stdin = -1;
  if (m_pid <= 0) return -1;
  kill(m_pid, SIGTERM);
  int status = 0;
  while (waitpid(m_pid, &status, 0) < 0 && errno == EINTR) {
  }
  // With both members reset, a second close, such as the destructor's, signals nobody and returns
  // -1.
  m_pid = -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace wayland_test
