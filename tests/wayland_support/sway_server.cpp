// See sway_server.h.
#include "sway_server.h"

#include <dirent.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <wayland-client.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

#include "helper_process.h"
#include "x11_server.h"  // end_process

namespace wayland_test {

namespace {

// Runs sway without a screen in a temporary folder and talks to it over two sockets, one for
// Wayland and one for IPC. start() writes the configuration, launches sway as a plain user when
// the caller is root, and polls until both sockets answer. message() runs swaymsg against the IPC
// socket; the readiness check and stop() use it as well as the tests.
constexpr uid_t kPlainUid = 65534;  // nobody: sway will not run as root
constexpr auto kStartTimeout = std::chrono::seconds(20);

// The sockets sway made in its runtime folder.
void find_sockets(const std::string& dir, std::string* display, std::string* ipc) {
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
    std::string name = entry.path().filename();
    // The socket has a lock file beside it: of wayland-1 and wayland-1.lock, the first is taken.
    if (name.starts_with("wayland-") && !name.ends_with(".lock")) *display = entry.path();
    if (name.starts_with("sway-ipc.") && name.ends_with(".sock")) *ipc = entry.path();
  }
}

}  // namespace

std::optional<std::string> missing_program() {
  // The order decides which name is reported: with both sway and swaymsg absent, the answer is
  // "sway".
  for (const char* p : {"sway", "swaymsg", "setpriv"})
    if (!installed(p)) return std::string(p);
  return std::nullopt;
}

std::optional<std::string> SwayServer::missing() {
  if (auto program = missing_program()) return *program + " is not installed";
  return std::nullopt;
}

bool SwayServer::start(std::string* error, const std::string& extra_config) {
  char dir[] = "/tmp/qv-sway-XXXXXX";
  if (!mkdtemp(dir)) {
    *error = "cannot make a runtime folder";
    return false;
  }
  m_dir = dir;
  bool as_root = geteuid() == 0;
  // mkdtemp() makes the folder for its creator alone, so without this change of owner uid 65534
  // could not create its sockets there.
  if (as_root && chown(dir, kPlainUid, kPlainUid) != 0) {
    *error = "cannot give the runtime folder to uid 65534";
    stop();
    return false;
  }
  std::string config = m_dir + "/config";
  {
    // The inner block closes the stream, so the whole text is on disk before sway reads it.
    std::ofstream out(config);
    out << "output HEADLESS-1 mode 1280x800 position 0 0\n"
           "xwayland disable\n"
           "default_floating_border none\n"
           "focus_follows_mouse no\n"
        << extra_config << "\n";
  }
  // A root caller owns this file while sway runs as another uid, so it must be readable by others
  // whatever the umask.
  chmod(config.c_str(), 0644);
  std::vector<std::string> argv;
  // setpriv replaces itself with sway, so the pid kept below is sway's own and can be waited for
  // and ended directly.
  if (as_root) argv = {"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"};
  argv.insert(argv.end(), {"sway", "-c", config});
  m_pid = spawn_quiet(argv, {"PATH=/usr/bin:/bin", "HOME=" + m_dir, "XDG_RUNTIME_DIR=" + m_dir,
                             "WLR_BACKENDS=headless", "WLR_LIBINPUT_NO_DEVICES=1", "WLR_RENDERER=pixman"});
  if (m_pid <= 0) {
    *error = "cannot start sway";
    stop();
    return false;
  }
  // The sockets are searched for again on each poll because their names are not known beforehand.
  // The later checks run once both paths are found.
  Readiness r = wait_until_ready(m_pid, kStartTimeout, [&] {
    find_sockets(m_dir, &m_display, &m_ipc);
    return !m_display.empty() && !m_ipc.empty() && compositor_answers(m_display) && message("-t get_version");
  });
  if (r == Readiness::kReady) return true;
  if (r == Readiness::kEnded) m_pid = -1;
  *error = r == Readiness::kEnded ? "sway ended at start" : "sway did not become ready in time";
  stop();
  return false;
}

void SwayServer::stop() {
  if (m_pid > 0) {
    // Asks sway to leave by itself before the process is ended. If no IPC socket was found yet,
    // message() returns at once without running anything.
    message("exit");
    x11_test::end_process(m_pid);
  }
  m_pid = -1;
  if (!m_dir.empty()) {
    std::error_code ec;
    std::filesystem::remove_all(m_dir, ec);
  }
  m_dir.clear(), m_display.clear(), m_ipc.clear();
}

std::optional<std::string> SwayServer::message(const std::string& arguments) const {
  if (m_ipc.empty()) return std::nullopt;
  std::string command = "swaymsg -s '" + m_ipc + "' " + arguments + " 2>/dev/null";
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return std::nullopt;
  std::string out;
  std::array<char, 4096> buf;
  size_t n;
  while ((n = fread(buf.data(), 1, buf.size(), pipe)) > 0) out.append(buf.data(), n);
  int status = pclose(pipe);
  // A nonzero status drops whatever was printed; a command that succeeds silently gives an empty
  // string, which still differs from nothing.
  if (status != 0) return std::nullopt;
  return out;
}

}  // namespace wayland_test
