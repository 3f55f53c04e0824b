// See x11_server.h.
#include "x11_server.h"

#include "wm_ready.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <vector>

extern char** environ;

namespace x11_test {

namespace {

using Clock = std::chrono::steady_clock;
constexpr auto kStartTimeout = std::chrono::seconds(30);

int remaining_ms(Clock::time_point deadline) {
  auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
  return left > 0 ? static_cast<int>(left) : 0;
}

bool on_path(const std::string& name) {
  const char* path = getenv("PATH");
  std::string dirs = path ? path : "/usr/bin:/bin";
  size_t start = 0;
  while (start <= dirs.size()) {
    size_t end = dirs.find(':', start);
    if (end == std::string::npos) end = dirs.size();
    std::string file = dirs.substr(start, end - start) + "/" + name;
    if (access(file.c_str(), X_OK) == 0) return true;
    start = end + 1;
  }
  return false;
}

// The environment of this process with DISPLAY replaced.
std::vector<std::string> environment_with_display(const std::string& display) {
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e)
    if (strncmp(*e, "DISPLAY=", 8) != 0) env.emplace_back(*e);
  env.push_back("DISPLAY=" + display);
  return env;
}

// Starts argv with stdout and stderr sent to /dev/null and, when
// pass_fd >= 0, that descriptor as fd 3.
pid_t spawn(const std::vector<std::string>& argv, const std::vector<std::string>& env, int pass_fd) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  if (pass_fd >= 0) posix_spawn_file_actions_adddup2(&actions, pass_fd, 3);
  std::vector<char*> args;
  for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  std::vector<char*> envp;
  for (const auto& e : env) envp.push_back(const_cast<char*>(e.c_str()));
  envp.push_back(nullptr);
  pid_t pid = -1;
  int rc = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  return rc == 0 ? pid : -1;
}

// True once the child has ended (and is reaped), or was reaped before.
bool exited(pid_t pid) {
  int status = 0;
  pid_t got = waitpid(pid, &status, WNOHANG);
  return got == pid || (got < 0 && errno == ECHILD);
}

// Reads the display number Xvfb writes to -displayfd once it accepts
// clients. False when Xvfb ended first (its display was taken) or the
// deadline passed.
bool read_ready_line(int fd, Clock::time_point deadline) {
  std::string line;
  while (line.find('\n') == std::string::npos) {
    pollfd p{fd, POLLIN, 0};
    int n = poll(&p, 1, remaining_ms(deadline));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    char buf[32];
    ssize_t got = read(fd, buf, sizeof buf);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return false;
    line.append(buf, static_cast<size_t>(got));
  }
  return true;
}

bool display_taken(int number) {
  struct stat st;
  std::string lock = "/tmp/.X" + std::to_string(number) + "-lock";
  std::string socket = "/tmp/.X11-unix/X" + std::to_string(number);
  return stat(lock.c_str(), &st) == 0 || stat(socket.c_str(), &st) == 0;
}

// True once a window manager has announced itself on the root window.
bool wm_announced(Display* d) {
  Atom check = XInternAtom(d, "_NET_SUPPORTING_WM_CHECK", False);
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  bool found = XGetWindowProperty(d, DefaultRootWindow(d), check, 0, 1, False, XA_WINDOW, &type, &format, &count,
                                  &after, &data) == Success &&
               type == XA_WINDOW && count == 1;
  if (data) XFree(data);
  return found;
}

}  // namespace

std::optional<std::string> missing_program() {
  for (const char* program : {"Xvfb", "openbox"})
    if (!on_path(program)) return std::string(program);
  return std::nullopt;
}

bool X11Server::start(std::string* error, bool window_manager) {
  if (!start_xvfb(error)) return false;
  if (window_manager && !start_wm(error)) {
    stop();
    return false;
  }
  return true;
}

bool X11Server::start_xvfb(std::string* error) {
  auto deadline = Clock::now() + kStartTimeout;
  // Spread parallel test processes over different numbers; a number taken
  // meanwhile makes Xvfb end at once, and the next one is tried.
  int first = 100 + static_cast<int>(getpid() % 800);
  for (int attempt = 0; attempt < 40 && Clock::now() < deadline; ++attempt) {
    int number = first + attempt;
    if (display_taken(number)) continue;
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) break;
    std::string name = ":" + std::to_string(number);
    pid_t pid = spawn({"Xvfb", name, "-screen", "0", "1280x800x24", "-nolisten", "tcp", "-displayfd", "3"},
                      environment_with_display(name), fds[1]);
    close(fds[1]);
    bool ready = pid > 0 && read_ready_line(fds[0], deadline);
    close(fds[0]);
    if (ready) {
      m_xvfb = pid;
      m_name = name;
      return true;
    }
    if (pid > 0) end_process(pid);
  }
  if (error) *error = "Xvfb did not start on any free display";
  return false;
}

bool X11Server::start_wm(std::string* error) {
  Display* d = XOpenDisplay(m_name.c_str());
  if (!d) {
    if (error) *error = "cannot open " + m_name + " that Xvfb announced";
    return false;
  }
  XSelectInput(d, DefaultRootWindow(d), PropertyChangeMask);
  m_wm = spawn({"openbox", "--sm-disable"}, environment_with_display(m_name), -1);
  // Announced is not yet ready: openbox drops map requests that come in
  // before its start is over, so a probe window must be framed first.
  bool ready = m_wm > 0 && wait_until(d, [&] { return wm_announced(d) || exited(m_wm); }, kStartTimeout) &&
               wm_announced(d) && wait_for_window_manager(d);
  XCloseDisplay(d);
  if (!ready && error) *error = "openbox did not start on " + m_name;
  return ready;
}

void X11Server::stop() {
  if (m_wm > 0) end_process(m_wm);
  if (m_xvfb > 0) end_process(m_xvfb);
  m_wm = m_xvfb = -1;
}

bool wait_until(Display* display, const std::function<bool()>& done, std::chrono::milliseconds timeout) {
  auto deadline = Clock::now() + timeout;
  // Things done() looks at may change without an event reaching this
  // connection (another client's state), so it is also asked every few ms.
  constexpr int kRecheckMs = 5;
  while (true) {
    if (done()) return true;
    if (Clock::now() >= deadline) return false;
    XPending(display);  // flushes our requests and reads what arrived
    pollfd p{ConnectionNumber(display), POLLIN, 0};
    poll(&p, 1, std::min(kRecheckMs, remaining_ms(deadline)));
  }
}

X11Server& program_server() {
  static X11Server* server = [] {
    auto* s = new X11Server();
    std::string error;
    if (!s->start(&error)) {
      std::fprintf(stderr, "no X server: %s\n", error.c_str());
      std::exit(1);
    }
    setenv("DISPLAY", s->display_name().c_str(), 1);
    return s;
  }();
  return *server;
}

void end_process(pid_t pid) {
  if (pid <= 0) return;
  if (exited(pid)) return;
  kill(pid, SIGTERM);
  auto deadline = Clock::now() + std::chrono::seconds(5);
  while (Clock::now() < deadline) {
    if (exited(pid)) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  kill(pid, SIGKILL);
  int status = 0;
  waitpid(pid, &status, 0);
}

}  // namespace x11_test
