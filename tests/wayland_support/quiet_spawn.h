// Starting a test's helper process (a compositor, a client) with its own
// environment and its output thrown away.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace wayland_test {

// Starts argv[0] (looked up in PATH) with exactly `env`, its standard
// descriptors on /dev/null; -1 when it could not be started.
pid_t spawn_quiet(const std::vector<std::string>& argv, const std::vector<std::string>& env);

// The program is on PATH.
bool installed(const char* program);

}  // namespace wayland_test
