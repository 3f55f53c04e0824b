// See kwin_server.h.
#include "kwin_server.h"

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>
#include <wayland-client.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <vector>

#include "helper_process.h"
#include "x11_server.h"  // end_process

namespace wayland_test {

namespace {

// Runs KWin on a virtual output inside a temporary folder that also holds its session bus socket
// and its Wayland socket. start() makes the folder, then the bus, then KWin, and polls until a
// chosen interface shows up in the registry. Failures after the folder exists go through stop(),
// which takes everything down in reverse order and leaves the object as new.
constexpr const char* kLoader = "/lib64/ld-linux-x86-64.so.2";
constexpr const char* kKwin = "/usr/bin/kwin_wayland";
constexpr auto kStartTimeout = std::chrono::seconds(30);

struct Wanted {
  const char* interface;
  bool listed = false;
};
void on_global(void* data, wl_registry*, uint32_t, const char* interface, uint32_t) {
  auto* w = static_cast<Wanted*>(data);
  // The string belongs to the event being dispatched, so it is compared here and only the result
  // is kept.
  if (std::strcmp(interface, w->interface) == 0) w->listed = true;
}
void on_global_remove(void*, wl_registry*, uint32_t) {}
const wl_registry_listener kRegistry = {on_global, on_global_remove};

// The socket answers and lists the interface.
bool lists(const std::string& display, const char* interface) {
  wl_display* d = wl_display_connect(display.c_str());
  if (!d) return false;
  Wanted wanted{interface};
  wl_registry* registry = wl_display_get_registry(d);
  wl_registry_add_listener(registry, &kRegistry, &wanted);
  // The registry's announcements are sent before the reply that ends the round trip, so one trip
  // is enough to see every global present at that moment. `wanted` lives on this stack frame and
  // must outlast the registry that points to it.
  bool ok = wl_display_roundtrip(d) >= 0;
  wl_registry_destroy(registry);
  wl_display_disconnect(d);
  return ok && wanted.listed;
}

}  // namespace

std::optional<std::string> KwinServer::missing() {
  for (const char* file : {kKwin, kLoader})
    if (access(file, X_OK) != 0) return std::string(file) + " is not installed";
  if (!installed("dbus-daemon")) return std::string("dbus-daemon is not installed");
  return std::nullopt;
}

// KWin wants a session bus; the test's own, so nothing of the machine's
// session is touched. A child of ours, so stop() reaps it.
bool KwinServer::start_bus(std::string* error) {
  std::string socket = m_dir + "/bus";
  m_bus = spawn_quiet({"dbus-daemon", "--session", "--nofork", "--address=unix:path=" + socket},
                      {"PATH=/usr/bin:/bin", "HOME=" + m_dir});
  // The bus has no readiness signal here, so the appearance of its socket file stands for it, with
  // a limit of 10 seconds.
  if (m_bus > 0 && wait_until_ready(m_bus, std::chrono::seconds(10), [&] {
        return std::filesystem::exists(socket);
      }) == Readiness::kReady)
    return true;
  if (m_bus > 0) x11_test::end_process(m_bus);
  m_bus = -1;
  *error = "cannot start a session bus for KWin";
  return false;
}

bool KwinServer::start(std::string* error, Restricted restricted) {
  char dir[] = "/tmp/qv-kwin-XXXXXX";
  if (!mkdtemp(dir)) {
    *error = "cannot make a runtime folder";
    return false;
  }
  m_dir = dir;
  // The bus comes before KWin because KWin's environment below already names the bus address.
  if (!start_bus(error)) {
    stop();
    return false;
  }
  std::vector<std::string> env = {"PATH=/usr/bin:/bin", "HOME=" + m_dir, "XDG_RUNTIME_DIR=" + m_dir,
                                  "DBUS_SESSION_BUS_ADDRESS=unix:path=" + m_dir + "/bus", "KWIN_FORCE_OWN_QPA=1"};
  if (restricted == Restricted::kShown) env.push_back("KWIN_WAYLAND_NO_PERMISSION_CHECKS=1");
  m_pid = spawn_quiet({kLoader, kKwin, "--virtual", "--width", std::to_string(kWidth), "--height",
                       std::to_string(kHeight), "--socket", "wayland-0", "--no-lockscreen", "--no-global-shortcuts",
                       "--no-kactivities"},
                      env);
  if (m_pid <= 0) {
    *error = "cannot start KWin";
    stop();
    return false;
  }
  std::string display = m_dir + "/wayland-0";
  // The last global a client needs, or the first one it is granted.
  const char* last = restricted == Restricted::kShown ? "org_kde_plasma_window_management" : "xdg_wm_base";
  // The file test comes first, so no connection is tried until KWin has made its socket. A socket
  // that answers but does not list the interface yet counts as not ready, and the poll goes on.
  Readiness r = wait_until_ready(m_pid, kStartTimeout,
                                 [&] { return std::filesystem::exists(display) && lists(display, last); });
  if (r == Readiness::kReady) {
    // Set only on success, so wayland_display() stays empty while KWin is starting or after a
    // failed start.
    m_display = display;
    return true;
  }
  // The wait has already reaped this pid; clearing it keeps stop() from signalling a number the
  // system may have given to another process.
  if (r == Readiness::kEnded) m_pid = -1;
  *error = r == Readiness::kEnded ? "KWin ended at start" : "KWin did not become ready in time";
  stop();
  return false;
}

// Can be called at any stage and more than once, since each step checks that there is something to
// end. KWin goes before the bus it uses, and the folder last, once neither process needs its
// sockets.
void KwinServer::stop() {
  if (m_pid > 0) x11_test::end_process(m_pid);
  m_pid = -1;
  if (m_bus > 0) x11_test::end_process(m_bus);
  m_bus = -1;
  if (!m_dir.empty()) {
    std::error_code ec;
    std::filesystem::remove_all(m_dir, ec);
  }
  m_dir.clear(), m_display.clear();
}

}  // namespace wayland_test
