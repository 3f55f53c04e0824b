// The shell host as a test's child; see host_process.h.
#include "host_process.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "wps/host_client.h"

namespace wps_test {

namespace {

using namespace std::chrono_literals;

// The path starts from the running test binary, not the working directory, so wpshost must lie in
// the same directory as the test.
std::string host_program() {
  return (std::filesystem::read_symlink("/proc/self/exe").parent_path() / "wpshost").string();
}

pid_t spawn_host() {
  std::string program = host_program();
  // The path is built before the fork, so the child has only execl and _exit left to do. A program
  // that cannot be run shows up as exit status 127.
  pid_t pid = ::fork();
  if (pid == 0) {
    ::execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  return pid;
}

// Folds both kinds of ending into one number, as shells do: a child killed by signal 9 gives 128 +
// 9 = 137.
int status_code(int status) { return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status); }

}  // namespace

HostProcess::~HostProcess() {
  if (m_pid > 0) {
    ::kill(m_pid, SIGKILL);
    ::waitpid(m_pid, nullptr, 0);
  }
}

bool HostProcess::start() {
  m_pid = spawn_host();
  if (m_pid <= 0) return false;
  for (auto give_up = std::chrono::steady_clock::now() + 20s; std::chrono::steady_clock::now() < give_up;) {
    if (os2::wps::client_query_object("<WP_DESKTOP>") != 0) return true;
    // WNOHANG returns 0 while the child runs. A match means it ended and was reaped, so the pid is
    // forgotten and the destructor cannot signal an unrelated process that got the same number.
    if (::waitpid(m_pid, nullptr, WNOHANG) == m_pid) {
      m_pid = -1;
      return false;
    }
    std::this_thread::sleep_for(20ms);
  }
  return false;
}

int HostProcess::run_to_end() {
  pid_t pid = spawn_host();
  int status = 0;
  ::waitpid(pid, &status, 0);
  return status_code(status);
}

std::optional<int> HostProcess::stop() {
  if (!os2::wps::client_stop_host()) return std::nullopt;
  return wait_for_end();
}

std::optional<int> HostProcess::signal(int signo) {
  ::kill(m_pid, signo);
  return wait_for_end();
}

std::optional<int> HostProcess::wait_for_end() {
  for (auto give_up = std::chrono::steady_clock::now() + 20s; std::chrono::steady_clock::now() < give_up;) {
    int status = 0;
    if (::waitpid(m_pid, &status, WNOHANG) == m_pid) {
      m_pid = -1;
      return status_code(status);
    }
    std::this_thread::sleep_for(10ms);
  }
  // After the time limit m_pid is still set, which leaves the kill and the reaping to the
  // destructor.
  return std::nullopt;
}

}  // namespace wps_test
