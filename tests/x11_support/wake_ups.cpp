/*
 * Sums the kernel's context switch counters over the threads of a process, read from each thread's
 * status file under /proc; a line filter decides which counters enter the sum.
 */
#include "wake_ups.h"

#include <filesystem>
#include <fstream>
#include <string>

namespace x11_test {

namespace {

// The lines of /proc/<pid>/task/<tid>/status that count.
bool counted(const std::string& line, Switches which) {
  if (which == Switches::kWakeUps) return line.starts_with("voluntary_ctxt_switches:");
  return line.find("ctxt_switches:") != std::string::npos;  // voluntary and not
}

}  // namespace

uint64_t context_switches(pid_t pid, pid_t skip_tid, Switches which) {
  uint64_t total = 0;
  std::error_code ec;
  std::string skip = std::to_string(skip_tid);
  // With ec given, a process that is already gone yields an empty loop and a total of 0 instead of
  // an exception.
  for (const auto& task : std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/task", ec)) {
    if (task.path().filename() == skip) continue;
    std::ifstream status(task.path() / "status");
    std::string line;
    while (std::getline(status, line))
      if (counted(line, which)) total += std::stoull(line.substr(line.find(':') + 1));
  }
  return total;
}

}  // namespace x11_test
