// A private headless sway for tests: its own runtime folder (0700, owned
// by the uid it runs as), the pixman renderer, one 1280x800 output, no
// Xwayland. sway refuses to run as root, so a root test starts it as uid
// 65534; root clients may still connect. start() returns once the Wayland
// socket answers and sway's IPC socket is there; stop() ends it by process
// id. WAYLAND_DISPLAY is the socket's absolute path, so the tests' own
// XDG_RUNTIME_DIR stays theirs.
#pragma once

#include <sys/types.h>

#include <optional>
#include <string>

namespace wayland_test {

// The first program the fixture needs that is not installed, if any.
std::optional<std::string> missing_program();

class SwayServer {
 public:
  SwayServer() = default;
  SwayServer(const SwayServer&) = delete;
  SwayServer& operator=(const SwayServer&) = delete;
  ~SwayServer() { stop(); }

  // `extra_config`: lines added to the configuration. On failure ends
  // what it started and says why in *error.
  static constexpr const char* kFloatAll = "for_window [title=\".*\"] floating enable";
  // Why the fixture cannot start sway here ("sway is not installed"),
  // nothing when it can.
  static std::optional<std::string> missing();
  bool start(std::string* error, const std::string& extra_config = "");
  void stop();

  bool running() const { return m_pid > 0; }
  pid_t pid() const { return m_pid; }
  const std::string& wayland_display() const { return m_display; }  // absolute path
  const std::string& ipc_socket() const { return m_ipc; }
  // Runs swaymsg with `arguments` (split on spaces by the shell's rules
  // of the caller: pass them quoted for sway) and gives what it printed,
  // nothing when it failed.
  std::optional<std::string> message(const std::string& arguments) const;

 private:
  pid_t m_pid = -1;
  std::string m_dir;
  std::string m_display;
  std::string m_ipc;
};

}  // namespace wayland_test
