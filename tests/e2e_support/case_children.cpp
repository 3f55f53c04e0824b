/*
 * Sets up a case's folder and starts programs with a merged environment. run_child goes through
 * spawn_child and then waits for the end; a direct caller of spawn_child gets the pid back and has
 * to reap the child itself. Nothing here removes the folder.
 */
#include "case_children.h"

#include <fcntl.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <filesystem>
#include <map>

extern char** environ;

namespace qv_e2e {

std::string make_case_folder(const std::string& quenvale) {
  namespace fs = std::filesystem;
  char tmpl[] = "/tmp/qv-e2e-XXXXXX";
  if (!mkdtemp(tmpl)) return "";
  fs::path dir = tmpl;
  std::error_code ec;
  fs::create_directories(dir / "program", ec);
  fs::create_directories(dir / "system", ec);
  fs::create_directories(dir / "runtime", ec);
  fs::permissions(dir / "runtime", fs::perms::owner_all, ec);
  fs::create_symlink(quenvale, dir / "program" / "quenvale", ec);
  return ec ? "" : dir.string();
}

pid_t spawn_child(const std::vector<std::string>& argv, const std::vector<std::string>& settings,
                  const std::vector<std::string>& extra, const std::string& log) {
  std::map<std::string, std::string> by_name;
  // Keyed by the text before '=', so a later assignment replaces an earlier one: with A=1
  // inherited and A=2 in settings, the child sees only A=2.
  auto set = [&](const std::string& assignment) { by_name[assignment.substr(0, assignment.find('='))] = assignment; };
  for (char** e = environ; *e; ++e) set(*e);
  for (const auto& e : settings) set(e);
  for (const auto& e : extra) set(e);
  std::vector<std::string> env;
  for (auto& [name, assignment] : by_name) env.push_back(assignment);
  std::vector<char*> args, envp;
  for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  // envp points into the strings of env, so env must be complete first and outlive the spawn call.
  for (const auto& e : env) envp.push_back(const_cast<char*>(e.c_str()));
  envp.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  pid_t pid = -1;
  int rc = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  return rc == 0 ? pid : -1;
}

int run_child(const std::vector<std::string>& argv, const std::vector<std::string>& settings,
              const std::string& log) {
  pid_t pid = spawn_child(argv, settings, {}, log);
  int status = -1;
  if (pid > 0) waitpid(pid, &status, 0);
  // When nothing was started, status is still -1, whose low seven bits are 0x7f; WIFEXITED is
  // false for that, so the result is -1.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace qv_e2e
