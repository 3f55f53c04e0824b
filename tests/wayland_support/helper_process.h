// A test's helper process (a compositor, a client): started with its own
// environment and its output thrown away, and waited for until ready.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace wayland_test {

// Starts argv[0] (looked up in PATH) with exactly `env`, its standard
// descriptors on /dev/null (standard input on `stdin_fd` when given); -1
// when it could not be started.
pid_t spawn_quiet(const std::vector<std::string>& argv, const std::vector<std::string>& env, int stdin_fd = -1);

enum class Readiness { kReady, kEnded, kTimedOut };
// Checks ready() every 20 ms until it holds, the process ends (it is then
// reaped) or `timeout` passes.
Readiness wait_until_ready(pid_t pid, std::chrono::milliseconds timeout, const std::function<bool()>& ready);

// The program is on PATH.
bool installed(const char* program);

// A Wayland compositor answers a round trip on the display `display`
// names.
bool compositor_answers(const std::string& display);

}  // namespace wayland_test
