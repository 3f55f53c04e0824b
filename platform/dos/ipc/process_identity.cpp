// Process identity from /proc; see process_identity.h.
#include "dos/ipc/process_identity.h"

#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>

namespace os2::ipc {

PID current_process_id() { return static_cast<PID>(::getpid()); }

uint64_t process_start_time(PID pid) {
  if (pid == 0) return 0;
  std::ifstream file("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  if (!std::getline(file, line)) return 0;
  // The command name may hold spaces and parentheses; fields resume after
  // the last ')'. Then: state, and the start time is the 20th field on.
  auto close = line.rfind(')');
  if (close == std::string::npos) return 0;
  std::istringstream fields(line.substr(close + 1));
  std::string state;
  fields >> state;
  if (state == "Z" || state == "X" || state == "x") return 0;
  std::string skipped;
  for (int i = 0; i < 18; ++i) fields >> skipped;
  uint64_t start = 0;
  fields >> start;
  return start ? start : 1;
}

bool process_alive(PID pid, uint64_t start_time) {
  uint64_t now = process_start_time(pid);
  return now != 0 && now == start_time;
}

}  // namespace os2::ipc
