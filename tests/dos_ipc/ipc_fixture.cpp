// The cross-process test fixture; see ipc_fixture.h.
#include "ipc_fixture.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <fstream>

#include "dos/ipc/kept_queues.h"
#include "dos/ipc/shared_memory.h"

namespace fs = std::filesystem;

// Created before a fork, the pipe is shared with the child, since O_CLOEXEC closes it on exec
// only. If creation fails, both ends are -1: poll ignores a negative descriptor, so wait() times
// out and returns false.
Signal::Signal() {
  if (::pipe2(m_fds, O_CLOEXEC) != 0) m_fds[0] = m_fds[1] = -1;
}

Signal::~Signal() {
  ::close(m_fds[0]);
  ::close(m_fds[1]);
}

// Each post leaves one byte in the pipe, so a post made before the other side waits is not lost.
void Signal::post() {
  char byte = 1;
  [[maybe_unused]] ssize_t done = ::write(m_fds[1], &byte, 1);
}

// The waiting process holds a write end too, so the death of the other side brings no end of file;
// only the timeout ends such a wait.
bool Signal::wait(int seconds) {
  pollfd ready{m_fds[0], POLLIN, 0};
  if (::poll(&ready, 1, seconds * 1000) != 1) return false;
  char byte;
  return ::read(m_fds[0], &byte, 1) == 1;
}

char kernel_thread_state(pid_t linux_tid) {
  std::ifstream stat("/proc/self/task/" + std::to_string(linux_tid) + "/stat");
  std::string line;
  std::getline(stat, line);
  // The thread's name stands in parentheses and may itself contain ")" or spaces, so the last ")"
  // is the one to count from: in "12 (a) b) S" the state is two characters after it.
  auto close = line.rfind(')');
  return close == std::string::npos || close + 2 >= line.size() ? '?' : line[close + 2];
}

void IpcTest::SetUp() {
  if (const char* old = std::getenv("XDG_RUNTIME_DIR")) {
    m_had_runtime = true;
    m_saved_runtime = old;
  }
  std::string pattern = (fs::temp_directory_path() / "qvipc-XXXXXX").string();
  ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
  m_runtime = pattern;
  ::setenv("XDG_RUNTIME_DIR", m_runtime.c_str(), 1);
}

void IpcTest::TearDown() {
  for (pid_t pid : m_children) {
    int status;
    // With WNOHANG, 0 means the child is still running; it is killed and reaped so that the check
    // for stray children below sees only unknown ones.
    if (::waitpid(pid, &status, WNOHANG) == 0) {
      ADD_FAILURE() << "child " << pid << " was left running";
      ::kill(pid, SIGKILL);
      ::waitpid(pid, &status, 0);
    }
  }
  int status;
  // With no children left waitpid fails with -1; 0 or a pid means there was one that fork_child
  // did not record.
  EXPECT_EQ(::waitpid(-1, &status, WNOHANG), -1) << "a child process was left behind";

  // Queues closed and kept for reuse keep their files; they go with the
  // test's runtime directory.
  os2::ipc::close_set_aside_queues();
  EXPECT_EQ(files_in(queue_folder()), std::vector<std::string>{}) << "queue endpoints left behind";
  EXPECT_TRUE(os2::ipc::live_shared_blocks().empty()) << "shared blocks left in the registry";
  // The cache is dropped before the folder is listed, so that only files nobody should still hold
  // count as left behind.
  os2::ipc::drop_block_cache();
  for (const std::string& name : files_in(shared_folder()))
    EXPECT_TRUE(name == "table") << "shared-memory file left behind: " << name;

  std::error_code ignored;
  fs::remove_all(m_runtime, ignored);
  if (m_had_runtime)
    ::setenv("XDG_RUNTIME_DIR", m_saved_runtime.c_str(), 1);
  else
    ::unsetenv("XDG_RUNTIME_DIR");
}

// An exception leaves the exit status at 99, so bodies should return other codes for their own
// failures.
pid_t IpcTest::fork_child(std::function<int()> body) {
  pid_t pid = ::fork();
  if (pid == 0) {
    int code = 99;
    try {
      code = body();
    } catch (...) {
    }
    // No exit handlers: they belong to the parent's test run.
    ::_exit(code);
  }
  if (pid > 0) m_children.push_back(pid);
  return pid;
}

int IpcTest::wait_child(pid_t pid) {
  int status = 0;
  if (::waitpid(pid, &status, 0) != pid) return -1;
  std::erase(m_children, pid);
  // For example, a child ended by SIGKILL (9) gives 137.
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return WEXITSTATUS(status);
}

void IpcTest::kill_child(pid_t pid) {
  ::kill(pid, SIGKILL);
  // Reaps the child and takes it off the list, so TearDown does not wait for it again.
  wait_child(pid);
}

std::vector<std::string> IpcTest::files_in(const fs::path& folder) {
  std::vector<std::string> names;
  std::error_code error;
  // A folder that does not exist sets the error code and gives an empty list instead of throwing.
  for (const auto& entry : fs::directory_iterator(folder, error)) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}
