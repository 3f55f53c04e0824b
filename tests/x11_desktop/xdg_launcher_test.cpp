// The launcher: the path reaches the program as one argument, nothing is
// waited for, the child is reaped, and a missing program is a failure.
#include "desktop/xdg_launcher.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

namespace {

namespace fs = std::filesystem;
using os2::desktop::launch_with_default_app;

class XdgLauncherTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/qv-launch-XXXXXX";
    ASSERT_TRUE(mkdtemp(tmpl));
    m_dir = tmpl;
    // A stand-in opener that writes its arguments, one a line, then
    // sleeps until told to end, so the test sees that nobody waited.
    m_opener = m_dir / "opener";
    std::ofstream(m_opener) << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"" << (m_dir / "args").string()
                            << ".tmp\"\nmv \"" << (m_dir / "args").string() << ".tmp\" \"" << (m_dir / "args").string()
                            << "\"\nexec sleep 30\n";
    fs::permissions(m_opener, fs::perms::owner_all);
  }
  void TearDown() override { fs::remove_all(m_dir); }

  std::string wait_for_args() {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!fs::exists(m_dir / "args") && std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    std::ifstream in(m_dir / "args");
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  // True once `pid` is gone and reaped by someone else (not a zombie).
  static bool reaped(pid_t pid) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < deadline) {
      if (kill(pid, 0) != 0 && errno == ESRCH) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
  }

  fs::path m_dir;
  fs::path m_opener;
};

TEST_F(XdgLauncherTest, PathIsOneArgumentNoShellNotWaitedAndReaped) {
  std::string path = (m_dir / "a file; $(touch pwned) 'q'.txt").string();
  auto start = std::chrono::steady_clock::now();
  auto pid = launch_with_default_app(path, m_opener.c_str());
  ASSERT_TRUE(pid);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));  // the opener sleeps 30 s
  EXPECT_EQ(wait_for_args(), path + "\n");
  EXPECT_FALSE(fs::exists(m_dir / "pwned"));
  kill(static_cast<pid_t>(*pid), SIGTERM);
  EXPECT_TRUE(reaped(static_cast<pid_t>(*pid)));
}

TEST_F(XdgLauncherTest, LeadingDashIsNotTakenAsAnOption) {
  auto pid = launch_with_default_app("-v", m_opener.c_str());
  ASSERT_TRUE(pid);
  EXPECT_EQ(wait_for_args(), "./-v\n");
  kill(static_cast<pid_t>(*pid), SIGTERM);
  EXPECT_TRUE(reaped(static_cast<pid_t>(*pid)));
}

TEST_F(XdgLauncherTest, MissingProgramOrEmptyPathFails) {
  EXPECT_FALSE(launch_with_default_app("/tmp/x", "qv-no-such-opener-program"));
  EXPECT_FALSE(launch_with_default_app("", m_opener.c_str()));
}

}  // namespace
