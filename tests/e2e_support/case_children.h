// Children of an end-to-end case: started with the test's environment,
// the case's settings over it (CTest says OS2_DESKTOP=memory, for one),
// their output appended to one log file.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace qv_e2e {

// A fresh folder for one case under /tmp: program/ with a link to the
// program `quenvale` (started through it, Quenvale keeps its profile
// there), system/ and a private runtime/; empty when it could not be made.
std::string make_case_folder(const std::string& quenvale);

// -1 when it could not start. `settings` and then `extra` replace what
// the test inherited, variable by variable ("NAME=value").
pid_t spawn_child(const std::vector<std::string>& argv, const std::vector<std::string>& settings,
                  const std::vector<std::string>& extra, const std::string& log);
// Runs it to its end: its exit status, -1 when it did not end normally.
int run_child(const std::vector<std::string>& argv, const std::vector<std::string>& settings,
              const std::string& log);

}  // namespace qv_e2e
