// Running one of the build's programs (tolvane) as a child process with the
// test's environment, and collecting what it printed and its exit status.
#pragma once

#include <string>
#include <vector>

namespace agent_test {

struct ProgramRun {
  int status = -1;     // exit status; 128 + signal when killed
  std::string output;  // everything written to standard output
};

// Runs the program of that name from the test binary's own directory.
ProgramRun run_program(const std::string& name, const std::vector<std::string>& args);

}  // namespace agent_test
