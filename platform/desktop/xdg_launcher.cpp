// See xdg_launcher.h.
#include "desktop/xdg_launcher.h"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cerrno>
#include <string_view>
#include <thread>
#include <vector>

extern char** environ;

namespace os2::desktop {

namespace {

// A thread blocked in waitpid costs no wake-ups and reaps exactly this
// child, leaving the process's other children to whoever started them.
void reap_later(pid_t pid) {
  std::thread([pid] {
    while (waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
    }
  }).detach();
}

// Our environment with `extra` set on top of it.
std::vector<char*> child_environment(const std::vector<std::string>& extra) {
  std::vector<char*> out;
  for (char** e = environ; *e; ++e) {
    std::string_view entry = *e;
    bool replaced = std::any_of(extra.begin(), extra.end(), [&](const std::string& x) {
      size_t name = x.find('=');
      return entry.substr(0, name + 1) == std::string_view(x).substr(0, name + 1);
    });
    if (!replaced) out.push_back(*e);
  }
  for (const std::string& x : extra) out.push_back(const_cast<char*>(x.c_str()));
  out.push_back(nullptr);
  return out;
}

}  // namespace

std::optional<uint32_t> launch_with_default_app(const std::string& path, const char* program,
                                                const std::vector<std::string>& environment) {
  if (path.empty()) return std::nullopt;
  // xdg-open takes a leading '-' as an option; a relative name stays a name.
  std::string argument = path.front() == '-' ? "./" + path : path;
  std::vector<char*> argv{const_cast<char*>(program), argument.data(), nullptr};
  posix_spawnattr_t attr;
  if (posix_spawnattr_init(&attr) != 0) return std::nullopt;
  // The child starts with default signal handling and its own process
  // group, so a Ctrl+C meant for us does not end the opened application.
  sigset_t all;
  sigfillset(&all);
  posix_spawnattr_setsigdefault(&attr, &all);
  sigset_t none;
  sigemptyset(&none);
  posix_spawnattr_setsigmask(&attr, &none);
  posix_spawnattr_setpgroup(&attr, 0);
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETPGROUP);
  pid_t pid = 0;
  std::vector<char*> envp = child_environment(environment);
  int error = posix_spawnp(&pid, program, nullptr, &attr, argv.data(), envp.data());
  posix_spawnattr_destroy(&attr);
  if (error != 0) return std::nullopt;
  reap_later(pid);
  return static_cast<uint32_t>(pid);
}

}  // namespace os2::desktop
