// run_program; see program_run.h.
#include "program_run.h"

#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

namespace agent_test {

namespace {

std::string read_all(int fd) {
  std::string out;
  char chunk[4096];
  for (ssize_t n; (n = ::read(fd, chunk, sizeof chunk)) > 0;) out.append(chunk, static_cast<size_t>(n));
  return out;
}

}  // namespace

ProgramRun run_program(const std::string& name, const std::vector<std::string>& args) {
  std::string program = (std::filesystem::read_symlink("/proc/self/exe").parent_path() / name).string();
  std::vector<char*> argv{program.data()};
  // The pointers in argv borrow from program and copies, so neither string storage may change
  // before execv reads it.
  std::vector<std::string> copies(args);
  for (auto& arg : copies) argv.push_back(arg.data());
  argv.push_back(nullptr);
  int pipe_fds[2];
  if (::pipe(pipe_fds) != 0) return {};
  pid_t pid = ::fork();
  if (pid == 0) {
    ::dup2(pipe_fds[1], STDOUT_FILENO);
    ::close(pipe_fds[0]);
    ::close(pipe_fds[1]);
    ::execv(program.c_str(), argv.data());
    ::_exit(127);
  }
  ::close(pipe_fds[1]);
  ProgramRun run;
  // Drain the pipe before waitpid, since a child that fills it would block while the parent
  // waited. End of file needs the parent's own write end closed too.
  run.output = read_all(pipe_fds[0]);
  ::close(pipe_fds[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  // A child killed by SIGKILL (9) gives 137, and one whose execv failed gives 127.
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return run;
}

}  // namespace agent_test
