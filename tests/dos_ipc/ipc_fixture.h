// Test fixture for cross-process Dos services. Each test gets its own
// runtime directory, forks children through it, and on the way out checks
// that nothing outlived the test: no child process, no queue endpoint file,
// no shared block in the registry or on disk.
#pragma once

#include <gtest/gtest.h>
#include <sys/types.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

// A one-way "go" signal between processes, over a pipe. wait() gives up
// after `seconds` so a broken test fails instead of hanging.
class Signal {
 public:
  Signal();
  ~Signal();
  void post();
  bool wait(int seconds = 20);

 private:
  int m_fds[2];
};

// The kernel's view of a thread of this process: 'S' while it sleeps in a
// blocking call, 'R' while it runs.
char kernel_thread_state(pid_t linux_tid);

class IpcTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Runs `body` in a forked child; its result is the child's exit status.
  pid_t fork_child(std::function<int()> body);
  // The child's exit status, or 128 + signal when a signal ended it.
  int wait_child(pid_t pid);
  void kill_child(pid_t pid);

  std::filesystem::path queue_folder() const { return m_runtime / "os2" / "queues"; }
  std::filesystem::path shared_folder() const { return m_runtime / "os2" / "shm"; }
  static std::vector<std::string> files_in(const std::filesystem::path& folder);

 private:
  std::filesystem::path m_runtime;
  std::string m_saved_runtime;
  bool m_had_runtime = false;
  std::vector<pid_t> m_children;
};
