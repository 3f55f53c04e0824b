// See helper_process.h.
#include "helper_process.h"

#include <fcntl.h>
#include <wayland-client.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstdlib>
#include <thread>

namespace wayland_test {

// Starts helper programs as silent children and polls them until they are usable. spawn_quiet()
// returns the pid that wait_until_ready() then watches, running the caller's check between polls.
// installed() and compositor_answers() keep no state, so they can be called before a start or from
// inside such a check.
pid_t spawn_quiet(const std::vector<std::string>& argv, const std::vector<std::string>& env, int stdin_fd) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (stdin_fd >= 0)
    posix_spawn_file_actions_adddup2(&actions, stdin_fd, 0);
  else
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  std::vector<char*> args, envp;
  for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  for (const auto& e : env) envp.push_back(const_cast<char*>(e.c_str()));
  envp.push_back(nullptr);
  pid_t pid = -1;
  int rc = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  return rc == 0 ? pid : -1;
}

Readiness wait_until_ready(pid_t pid, std::chrono::milliseconds timeout, const std::function<bool()>& ready) {
  auto deadline = std::chrono::steady_clock::now() + timeout;
  while (std::chrono::steady_clock::now() < deadline) {
    int status = 0;
    // Looked at before ready(), so a process that died but left its socket file behind counts as
    // ended. This call reaps the child, so after kEnded the caller must not signal that pid again.
    if (waitpid(pid, &status, WNOHANG) == pid) return Readiness::kEnded;
    if (ready()) return Readiness::kReady;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return Readiness::kTimedOut;
}

bool installed(const char* program) {
  std::string command = std::string("command -v ") + program + " >/dev/null 2>&1";
  return std::system(command.c_str()) == 0;
}

bool compositor_answers(const std::string& display) {
  wl_display* d = wl_display_connect(display.c_str());
  if (!d) return false;
  // Connecting proves that something listens; the round trip also needs the compositor to handle a
  // request.
  bool ok = wl_display_roundtrip(d) >= 0;
  wl_display_disconnect(d);
  return ok;
}

}  // namespace wayland_test
