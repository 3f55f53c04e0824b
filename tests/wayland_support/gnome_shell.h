// A private headless GNOME Shell for tests, with our extension installed
// in a private user data folder and enabled: its own "system" bus (an
// allow-all policy, so the shell looks for no logind) and session bus,
// one 1280x800 virtual monitor, QUENVALE_SHELL_TEST=1 so the extension
// exports its test interface (a virtual pointer and keyboard inside the
// shell). Everything runs as the calling uid: a client must share the
// shell's uid to reach its session bus, so a test program run as root
// first calls become_plain_user(). start() returns once the extension's
// bus name answers; stop() ends every process it started by its id.
#pragma once

#include <sys/types.h>
#include <systemd/sd-bus.h>

#include <optional>
#include <string>
#include <vector>

namespace wayland_test {

// The first program the fixture needs that is not installed, if any.
std::optional<std::string> gnome_missing_program();

// Run as root, takes uid and gid 65534 for the rest of the process (call
// before any thread starts); false when that failed.
bool become_plain_user();

class GnomeShell {
 public:
  static constexpr const char* kUuid = "quenvale@quenvale.org";
  static constexpr const char* kBusName = "org.quenvale.Desktop1";
  static constexpr int32_t kWidth = 1280, kHeight = 800;

  GnomeShell() = default;
  GnomeShell(const GnomeShell&) = delete;
  GnomeShell& operator=(const GnomeShell&) = delete;
  ~GnomeShell() { stop(); }

  // On failure ends what it started and says why in *error.
  bool start(std::string* error);
  void stop();

  const std::string& wayland_display() const { return m_display; }  // absolute path
  const std::string& session_bus() const { return m_session_address; }
  const std::string& runtime_dir() const { return m_run; }
  pid_t pid() const { return m_shell; }

  // The extension, through the shell's own switch (gnome-extensions).
  bool set_extension_enabled(bool on);
  // Waits (bounded) until the extension's bus name has an owner or not.
  bool wait_for_extension(bool present);

  // The virtual devices inside the shell, in the shell's coordinates
  // (top-left origin). Buttons 1 left, 2 middle, 3 right; keys by Linux
  // input code.
  bool move_pointer(double x, double y);
  bool button(uint32_t button, bool pressed);
  bool key(uint32_t code, bool pressed);
  bool hide_overview();

  // A GTK window of another process with this title; its process id, or
  // -1. Ended with the shell.
  pid_t start_window(const std::string& title, int width = 300, int height = 200);
  void end_window(pid_t pid);

 private:
  std::vector<std::string> environment() const;
  bool run(const std::vector<std::string>& argv) const;
  pid_t start_bus(const std::vector<std::string>& argv);
  bool name_has_owner(const char* name);
  bool call_test(const char* method, const char* signature, ...);

  std::string m_dir, m_run, m_display, m_session_address, m_system_address;
  pid_t m_shell = -1, m_system_bus = -1, m_session_bus = -1;
  std::vector<pid_t> m_windows;
  sd_bus* m_bus = nullptr;  // our own connection to the session bus
};

}  // namespace wayland_test
