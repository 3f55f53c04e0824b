// The exit list in real processes: routines run once each, in order, at a
// normal end and when the process is ended by a signal.
#include <fcntl.h>
#include <signal.h>

#include <string>

#include "temp_system_dir.h"

namespace {

struct Child {
  pid_t pid;
  int output;  // read end of the child's standard output
};

// Starts the child with its standard output on a pipe. Close-on-exec keeps both original pipe ends
// out of the child, and the parent closes its write end too; otherwise read_until would never meet
// the end of the output.
Child start(const char* mode) {
  int fds[2];
  EXPECT_EQ(::pipe2(fds, O_CLOEXEC), 0);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
  pid_t pid = os2_test::spawn({EXIT_LIST_CHILD, mode}, &actions);
  posix_spawn_file_actions_destroy(&actions);
  ::close(fds[1]);
  return {pid, fds[0]};
}

// Reads single bytes so that nothing after the marker is swallowed. An empty marker means reading
// until the pipe ends or fails.
std::string read_until(int fd, const std::string& end) {
  std::string out;
  char c;
  while ((end.empty() || out.find(end) == std::string::npos) && ::read(fd, &c, 1) == 1) out += c;
  return out;
}

TEST(ExitList, RunsOnceInOrderAtNormalEnd) {
  struct Case {
    const char* mode;
    int status;
  };
  for (Case c : {Case{"return", 0}, Case{"exit", 3}}) {
    Child child = start(c.mode);
    ASSERT_GT(child.pid, 0);
    std::string output = read_until(child.output, "");
    int status = os2_test::wait_for(child.pid);
    ::close(child.output);
    EXPECT_EQ(output, "A0 C0 B0 ") << c.mode;
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == c.status) << c.mode;
  }
}

TEST(ExitList, RunsWhenEndedBySignalAndKeepsTheSignalStatus) {
  for (int signo : {SIGTERM, SIGINT, SIGHUP}) {
    Child child = start("wait");
    ASSERT_GT(child.pid, 0);
    // Once "ready" arrives the routines are registered, so the signal cannot come too early, and
    // what is read later begins with the routines' output.
    ASSERT_EQ(read_until(child.output, "ready\n"), "ready\n");
    ::kill(child.pid, signo);
    std::string output = read_until(child.output, "");
    int status = os2_test::wait_for(child.pid);
    ::close(child.output);
    // The digit is the reason each routine was given: 3 here, 0 at a normal end.
    EXPECT_EQ(output, "A3 C3 B3 ") << signo;
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signo) << signo;
  }
}

}  // namespace
