// A private virtual KWin for tests: its own runtime folder (0700) and
// session bus, one 1280x800 output, no Xwayland, no lock screen. The
// binary carries a file capability that a sandbox may refuse to grant, so
// it is started through the dynamic loader. KWin hides its restricted
// interfaces (window management, fake input) from clients that no
// installed menu entry names; the tests' KWin shows them to every client.
// start() returns once the Wayland socket lists KDE's window management;
// stop() ends KWin and the bus by process id. WAYLAND_DISPLAY is the
// socket's absolute path.
#pragma once

#include <sys/types.h>

#include <optional>
#include <string>

namespace wayland_test {

class KwinServer {
 public:
  KwinServer() = default;
  KwinServer(const KwinServer&) = delete;
  KwinServer& operator=(const KwinServer&) = delete;
  ~KwinServer() { stop(); }

  // Why KWin cannot run here (a program not installed), if it cannot.
  static std::optional<std::string> missing();

  static constexpr int kWidth = 1280, kHeight = 800;
  // kShown: the restricted interfaces to every client (tests); kHidden:
  // as KWin runs for users, to no client that no installed entry names.
  enum class Restricted { kShown, kHidden };
  // On failure ends what it started and says why in *error.
  bool start(std::string* error, Restricted restricted = Restricted::kShown);
  void stop();

  bool running() const { return m_pid > 0; }
  pid_t pid() const { return m_pid; }
  const std::string& wayland_display() const { return m_display; }  // absolute path

 private:
  bool start_bus(std::string* error);

  pid_t m_pid = -1;
  pid_t m_bus = -1;
  std::string m_dir;
  std::string m_display;
};

}  // namespace wayland_test
