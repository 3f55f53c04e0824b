// A fresh system directory and work folder for one test case: OS2_SYSTEM
// points at it while the case runs, so every profile, drive table and
// library path the layer reads is the case's own.
#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

extern char** environ;

namespace os2_test {

class TempSystemDir : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "os2test.XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    m_root = pattern;
    std::filesystem::create_directories(system_dir());
    std::filesystem::create_directories(work_dir());
    const char* old = ::getenv("OS2_SYSTEM");
    if (old) m_old_system = old;
    ::setenv("OS2_SYSTEM", system_dir().c_str(), 1);
  }
  void TearDown() override {
    if (m_old_system)
      ::setenv("OS2_SYSTEM", m_old_system->c_str(), 1);
    else
      ::unsetenv("OS2_SYSTEM");
    std::error_code ignored;
    std::filesystem::remove_all(m_root, ignored);
  }

  std::filesystem::path system_dir() const { return m_root / "system"; }
  std::filesystem::path work_dir() const { return m_root / "work"; }

 private:
  std::filesystem::path m_root;
  std::optional<std::string> m_old_system;
};

inline std::string read_file(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

inline void write_file(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

// Starts a program with the given arguments and this process's environment.
inline pid_t spawn(const std::vector<std::string>& args, posix_spawn_file_actions_t* actions = nullptr) {
  std::vector<char*> argv;
  for (const auto& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  pid_t pid = -1;
  if (::posix_spawn(&pid, argv[0], actions, nullptr, argv.data(), environ) != 0) return -1;
  return pid;
}

// The wait status of a finished child.
inline int wait_for(pid_t pid) {
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  return status;
}

// Runs a program to its end, collecting its standard output.
struct Finished {
  int status;
  std::string output;
};

inline Finished run_program(const std::vector<std::string>& args) {
  int fds[2];
  if (::pipe2(fds, O_CLOEXEC) != 0) return {-1, {}};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
  pid_t pid = spawn(args, &actions);
  posix_spawn_file_actions_destroy(&actions);
  ::close(fds[1]);
  std::string output;
  char chunk[4096];
  for (ssize_t got; (got = ::read(fds[0], chunk, sizeof chunk)) > 0;) output.append(chunk, size_t(got));
  ::close(fds[0]);
  return {pid > 0 ? wait_for(pid) : -1, output};
}

}  // namespace os2_test
