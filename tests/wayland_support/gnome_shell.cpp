// See gnome_shell.h.
#include "gnome_shell.h"

#include <fcntl.h>
#include <grp.h>
#include <signal.h>
#include <spawn.h>
#include <stdarg.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <wayland-client.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "helper_process.h"
#include "x11_server.h"  // end_process

namespace wayland_test {

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr uid_t kPlainUid = 65534;
constexpr auto kStartTimeout = 30s;
constexpr const char* kPath = "/org/quenvale/Desktop1/Test";
constexpr const char* kTestInterface = "org.quenvale.Desktop1.Test";

// Starts `argv` in a session of its own, output appended to `log`.
pid_t spawn_logged(const std::vector<std::string>& argv, const std::vector<std::string>& env,
                   const std::string& log) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The actions run in this order: standard output is opened first, then standard error becomes a
  // copy of it. Appending lets several commands share one log without overwriting each other.
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSID);
  std::vector<char*> args, envp;
  // The arrays borrow the strings of argv and env, which outlive the spawn call.
  for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  for (const auto& e : env) envp.push_back(const_cast<char*>(e.c_str()));
  envp.push_back(nullptr);
  pid_t pid = -1;
  // The program is looked up in the PATH of the test process; the PATH in env only serves the
  // child.
  int rc = posix_spawnp(&pid, args[0], &actions, &attr, args.data(), envp.data());
  posix_spawnattr_destroy(&attr);
  posix_spawn_file_actions_destroy(&actions);
  return rc == 0 ? pid : -1;
}

// True also means that the child has been reaped, so the caller must then forget the pid and
// neither signal it nor wait for it again.
bool exited(pid_t pid) {
  int status = 0;
  return waitpid(pid, &status, WNOHANG) == pid;
}

template <typename Ready>
bool wait_until(Ready ready, std::chrono::steady_clock::duration timeout = kStartTimeout) {
  // ready() is tried at once and then after each pause of 20 ms, until the time is up.
  for (auto end = std::chrono::steady_clock::now() + timeout; std::chrono::steady_clock::now() < end;
       std::this_thread::sleep_for(20ms))
    if (ready()) return true;
  return false;
}

// The extension as the shell loads it from a user's data folder: the
// shared body, the interface file and the entry point for GNOME 43.
bool install_extension(const fs::path& to) {
  const fs::path from = QV_GNOME_EXTENSION_DIR;
  std::error_code ec;
  fs::create_directories(to, ec);
  // Only the file name is kept, so legacy/extension.js lands beside body.js, directly in the
  // extension's folder.
  for (const fs::path& file : {from / "body.js", from / "org.quenvale.Desktop1.xml", from / "legacy/extension.js",
                               from / "legacy/metadata.json"})
    if (!fs::copy_file(file, to / file.filename(), ec)) return false;
  return true;
}

// A system bus of the test's own, reached through the given socket. Its policy lets every user own
// any name and send to any destination, so no service needs a policy file.
void write_system_bus_config(const std::string& file, const std::string& socket) {
  std::ofstream out(file);
  out << "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
         " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
         "<busconfig><type>system</type><listen>unix:path="
      << socket
      << "</listen><auth>EXTERNAL</auth>\n"
         "<policy context=\"default\"><allow send_destination=\"*\" eavesdrop=\"true\"/>"
         "<allow eavesdrop=\"true\"/><allow own=\"*\"/><allow user=\"*\"/></policy></busconfig>\n";
}

}  // namespace

// Gives the first one missing in this order, or nothing when all are installed.
std::optional<std::string> gnome_missing_program() {
  for (const char* p : {"gnome-shell", "gnome-extensions", "dbus-daemon", "gsettings", "gjs"})
    if (!installed(p)) return std::string(p);
  return std::nullopt;
}

bool become_plain_user() {
  if (geteuid() != 0) return true;
  // The order matters: the user id goes last, because without root the groups could no longer be
  // changed. Real, effective and saved ids are all set, so this holds for the rest of the
  // process's life.
  return setgroups(0, nullptr) == 0 && setresgid(kPlainUid, kPlainUid, kPlainUid) == 0 &&
         setresuid(kPlainUid, kPlainUid, kPlainUid) == 0;
}

// The whole environment of each child, with nothing inherited from the test process. It is built
// anew at each call from the members, so start() has to set the folders and bus addresses before
// it spawns anything.
std::vector<std::string> GnomeShell::environment() const {
  return {"PATH=/usr/bin:/bin",
          "HOME=" + m_dir + "/home",
          "XDG_RUNTIME_DIR=" + m_run,
          "XDG_DATA_HOME=" + m_dir + "/data",
          "XDG_CONFIG_HOME=" + m_dir + "/config",
          "XDG_CACHE_HOME=" + m_dir + "/cache",
          "DBUS_SYSTEM_BUS_ADDRESS=" + m_system_address,
          "DBUS_SESSION_BUS_ADDRESS=" + m_session_address,
          "QUENVALE_SHELL_TEST=1"};
}

// Runs a short command in the shell's environment and waits for it.
bool GnomeShell::run(const std::vector<std::string>& argv) const {
  // True only for a normal exit with status 0. The wait has no time limit, so this is for commands
  // that end by themselves.
  pid_t pid = spawn_logged(argv, environment(), m_dir + "/commands.log");
  int status = 0;
  return pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

pid_t GnomeShell::start_bus(const std::vector<std::string>& argv) {
  return spawn_logged(argv, environment(), m_dir + "/buses.log");
}

bool GnomeShell::start(std::string* error) {
  // Every failure leaves through here, so whatever was already started is ended. stop() copes with
  // a start that got only part of the way.
  auto fail = [&](const std::string& why) {
    *error = why;
    stop();
    return false;
  };
  char dir[] = "/tmp/qv-gnome-XXXXXX";
  if (!mkdtemp(dir)) return fail("cannot make a folder");
  m_dir = dir;
  m_run = m_dir + "/run";
  std::error_code ec;
  for (const char* sub : {"home", "run", "data", "config", "cache"}) fs::create_directories(m_dir + "/" + sub, ec);
  // A runtime folder has to be open to its owner alone, which the default mode of a new folder
  // does not ensure.
  chmod(m_run.c_str(), 0700);
  if (!install_extension(m_dir + "/data/gnome-shell/extensions/" + kUuid)) return fail("cannot install the extension");
  m_system_address = "unix:path=" + m_run + "/system_bus";
  m_session_address = "unix:path=" + m_run + "/bus";
  write_system_bus_config(m_dir + "/system.conf", m_run + "/system_bus");
  // With --nofork the pid we hold is the bus itself, so stop() can end it later.
  m_system_bus = start_bus({"dbus-daemon", "--nofork", "--config-file=" + m_dir + "/system.conf"});
  m_session_bus = start_bus({"dbus-daemon", "--nofork", "--session", "--address=" + m_session_address});
  // The pids only show that the programs were launched. The socket files show that the buses have
  // got as far as listening, which the commands below depend on.
  if (m_system_bus <= 0 || m_session_bus <= 0 ||
      !wait_until([&] { return fs::exists(m_run + "/bus") && fs::exists(m_run + "/system_bus"); }))
    return fail("the buses did not start");
  // The values are in GVariant text form: a list with one uuid reads ['uuid'], and a string
  // carries its own quotes, as '999' does below. They are set before the shell starts, so it comes
  // up with the extension enabled.
  const std::string uuid_list = std::string("['") + kUuid + "']";
  for (const std::vector<std::string>& s : std::vector<std::vector<std::string>>{
           {"org.gnome.shell", "enabled-extensions", uuid_list},
           {"org.gnome.shell", "disable-user-extensions", "false"},
           {"org.gnome.shell", "welcome-dialog-last-shown-version", "'999'"},
           {"org.gnome.desktop.interface", "enable-hot-corners", "false"},
           {"org.gnome.desktop.session", "idle-delay", "0"},
           {"org.gnome.desktop.screensaver", "lock-enabled", "false"}})
    if (!run({"gsettings", "set", s[0], s[1], s[2]})) return fail("gsettings set " + s[1] + " failed");
  m_shell = spawn_logged({"gnome-shell", "--headless", "--wayland", "--no-x11", "--virtual-monitor",
                          std::to_string(kWidth) + "x" + std::to_string(kHeight), "--wayland-display=wayland-qv"},
                         environment(), m_dir + "/shell.log");
  if (m_shell <= 0) return fail("cannot start gnome-shell");
  m_display = m_run + "/wayland-qv";
  // The address is given explicitly because the test process's own environment may name another
  // session bus. Being marked as a bus client makes sd-bus say hello to the daemon, without which
  // it would route no calls.
  if (sd_bus_new(&m_bus) < 0 || sd_bus_set_address(m_bus, m_session_address.c_str()) < 0 ||
      sd_bus_set_bus_client(m_bus, 1) < 0 || sd_bus_start(m_bus) < 0)
    return fail("cannot connect to the session bus");
  // An early end of the shell also counts as ready, so a crash does not cost the whole 30 s. The
  // -1 set here tells the two outcomes apart, which is why m_shell is tested before ready, and it
  // keeps stop() from ending a pid that was already reaped.
  bool ready = wait_until([&] {
    if (exited(m_shell)) {
      m_shell = -1;
      return true;
    }
    // Both are needed: the compositor may answer clients before the extension has taken its bus
    // name.
    return compositor_answers(m_display) && name_has_owner(kBusName);
  });
  if (m_shell <= 0) return fail("gnome-shell ended at start");
  if (!ready) return fail("the extension did not answer in time");
  return true;
}

// Ends things in the reverse order of their start: windows, our bus connection, the shell, then
// the buses it uses. Each step tests or resets what it handles, so a second call finds nothing
// left to do.
void GnomeShell::stop() {
  for (pid_t w : m_windows) x11_test::end_process(w);
  m_windows.clear();
  if (m_bus) m_bus = sd_bus_flush_close_unref(m_bus);
  for (pid_t* p : {&m_shell, &m_session_bus, &m_system_bus}) {
    if (*p > 0) x11_test::end_process(*p);
    *p = -1;
  }
  // With QV_KEEP_GNOME_LOGS set, to whatever value, the folder and its logs stay on disk; the
  // members are cleared all the same.
  if (!m_dir.empty() && !getenv("QV_KEEP_GNOME_LOGS")) {
    std::error_code ec;
    fs::remove_all(m_dir, ec);
  }
  m_dir.clear(), m_run.clear(), m_display.clear(), m_session_address.clear(), m_system_address.clear();
}

// A call that fails counts as the name having no owner. The reply may still be null at the unref,
// which sd-bus accepts.
bool GnomeShell::name_has_owner(const char* name) {
  sd_bus_message* reply = nullptr;
  int has = 0;
  int r = sd_bus_call_method(m_bus, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                             "NameHasOwner", nullptr, &reply, "s", name);
  if (r >= 0) sd_bus_message_read(reply, "b", &has);
  sd_bus_message_unref(reply);
  return r >= 0 && has;
}

// True says that the command succeeded, not that the extension has already come or gone;
// wait_for_extension watches its bus name for that.
bool GnomeShell::set_extension_enabled(bool on) {
  return run({"gnome-extensions", on ? "enable" : "disable", kUuid});
}

bool GnomeShell::wait_for_extension(bool present) {
  return wait_until([&] { return name_has_owner(kBusName) == present; }, 10s);
}

// The arguments must match the D-Bus signature in number and type, as the compiler cannot check
// them: "d" takes a double, "u" a uint32_t and "b" an int. An empty signature sends no arguments.
bool GnomeShell::call_test(const char* method, const char* signature, ...) {
  va_list args;
  va_start(args, signature);
  sd_bus_error error = SD_BUS_ERROR_NULL;
  sd_bus_message* reply = nullptr;
  sd_bus_message* call = nullptr;
  int r = sd_bus_message_new_method_call(m_bus, &call, kBusName, kPath, kTestInterface, method);
  if (r >= 0 && signature && *signature) r = sd_bus_message_appendv(call, signature, args);
  va_end(args);
  // Waits for the method's reply, so a true result means that the extension has answered. An error
  // reply gives a negative result, like a failed send.
  if (r >= 0) r = sd_bus_call(m_bus, call, 0, &error, &reply);
  sd_bus_message_unref(call);
  sd_bus_message_unref(reply);
  sd_bus_error_free(&error);
  return r >= 0;
}

bool GnomeShell::move_pointer(double x, double y) { return call_test("PointerMoveTo", "dd", x, y); }
bool GnomeShell::button(uint32_t b, bool pressed) { return call_test("PointerButton", "ub", b, int{pressed}); }
bool GnomeShell::key(uint32_t code, bool pressed) { return call_test("Key", "ub", code, int{pressed}); }
bool GnomeShell::hide_overview() { return call_test("HideOverview", ""); }

// The title travels in QV_TITLE instead of in the script text, so quotes or backslashes in it
// cannot break the JavaScript. The pid is returned without waiting for the window to show.
pid_t GnomeShell::start_window(const std::string& title, int width, int height) {
  std::string script = "imports.gi.versions.Gtk = '3.0'; const Gtk = imports.gi.Gtk; Gtk.init(null);"
                       "const w = new Gtk.Window({title: imports.gi.GLib.getenv('QV_TITLE')});"
                       "w.set_default_size(" + std::to_string(width) + ", " + std::to_string(height) + ");"
                       "w.connect('destroy', () => Gtk.main_quit()); w.show_all(); Gtk.main();";
  std::vector<std::string> env = environment();
  env.push_back("WAYLAND_DISPLAY=" + m_display);
  env.push_back("GDK_BACKEND=wayland");
  env.push_back("QV_TITLE=" + title);
  pid_t pid = spawn_logged({"gjs", "-c", script}, env, m_dir + "/windows.log");
  if (pid > 0) m_windows.push_back(pid);
  return pid;
}

void GnomeShell::end_window(pid_t pid) {
  // Taken off the list first, so stop() does not end the same pid a second time.
  std::erase(m_windows, pid);
  x11_test::end_process(pid);
}

}  // namespace wayland_test
