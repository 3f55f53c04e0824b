// Quenvale as its own process on the memory desktop, ended by the signals
// a session manager or a terminal sends: each closes it as its window's
// Close does, with its position stored.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "os2.h"
#include "startup.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

class StopSignal : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/qv-signal-XXXXXX";
    ASSERT_TRUE(::mkdtemp(tmpl));
    m_dir = tmpl;
    for (const char* sub : {"program", "system", "runtime"}) fs::create_directories(m_dir / sub);
    fs::permissions(m_dir / "runtime", fs::perms::owner_all);
    // Started through a link, Quenvale keeps its profile in the link's folder.
    fs::create_symlink(QUENVALE, m_dir / "program" / "quenvale");
  }
  void TearDown() override {
    std::error_code ignored;
    fs::remove_all(m_dir, ignored);
  }

  // Starts Quenvale and returns once it says where it runs; its output
  // after that goes nowhere.
  pid_t start() {
    int out[2];
    if (::pipe(out) != 0) return -1;
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
      std::string entry = *e;
      if (!entry.starts_with("OS2_DESKTOP=") && !entry.starts_with("OS2_SYSTEM=") &&
          !entry.starts_with("XDG_RUNTIME_DIR=") && !entry.starts_with("DISPLAY="))
        env.push_back(entry);
    }
    env.push_back("OS2_DESKTOP=memory");
    env.push_back("OS2_SYSTEM=" + (m_dir / "system").string());
    env.push_back("XDG_RUNTIME_DIR=" + (m_dir / "runtime").string());
    std::vector<char*> envp;
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    std::string program = (m_dir / "program" / "quenvale").string();
    char* argv[] = {program.data(), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    pid_t pid = -1;
    if (posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, envp.data()) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    char c = 0;
    while (pid > 0 && ::read(out[0], &c, 1) == 1 && c != '\n') {
    }
    ::close(out[0]);
    return pid;
  }

  // The exit status once the process ends, or -1 after 60 s (then it is killed).
  static int wait_for_end(pid_t pid) {
    int status = 0;
    for (int i = 0; i < 600; ++i) {
      if (::waitpid(pid, &status, WNOHANG) == pid) return status;
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    ::kill(pid, SIGKILL);
    ::waitpid(pid, &status, 0);
    return -1;
  }

  bool position_stored() {
    HINI hini = PrfOpenProfile(0, (m_dir / "program" / "QUENVALE.INI").c_str());
    if (hini == NULLHANDLE) return false;
    ULONG size = 0;
    bool stored = PrfQueryProfileSize(hini, APP_POSITION, KEY_X, &size) && size == sizeof(LONG);
    PrfCloseProfile(hini);
    return stored;
  }

  fs::path m_dir;
};

TEST_F(StopSignal, EachStopSignalClosesQuenvaleAsItsCloseDoes) {
  for (int signo : {SIGTERM, SIGHUP, SIGINT}) {
    SCOPED_TRACE(strsignal(signo));
    fs::remove(m_dir / "program" / "QUENVALE.INI");
    pid_t pid = start();
    ASSERT_GT(pid, 0);
    ASSERT_EQ(::kill(pid, signo), 0);
    int status = wait_for_end(pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << "status " << status;
    EXPECT_TRUE(position_stored());
  }
}

}  // namespace
