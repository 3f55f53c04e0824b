#include "wake_ups.h"

#include <filesystem>
#include <fstream>
#include <string>

namespace x11_test {

uint64_t context_switches(pid_t pid, pid_t skip_tid) {
  uint64_t total = 0;
  std::error_code ec;
  std::string skip = std::to_string(skip_tid);
  for (const auto& task : std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/task", ec)) {
    if (task.path().filename() == skip) continue;
    std::ifstream status(task.path() / "status");
    std::string line;
    while (std::getline(status, line))
      if (line.find("ctxt_switches:") != std::string::npos) total += std::stoull(line.substr(line.find(':') + 1));
  }
  return total;
}

}  // namespace x11_test
