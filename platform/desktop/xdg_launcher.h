// Opens a host file with the desktop's default application through
// xdg-open: started without a shell, the path as its one argument, not
// waited for (xdg-open may wait for the application), and reaped when it
// ends so no zombie stays behind.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace os2::desktop {

// The id of the started process; nothing when the path is empty or the
// program could not be started (xdg-open missing, no resources).
// `program` is looked up along PATH; tests name another one. `environment`
// ("NAME=value") is set for the program on top of ours, replacing a
// variable of the same name (an activation token).
std::optional<uint32_t> launch_with_default_app(const std::string& path, const char* program = "xdg-open",
                                                const std::vector<std::string>& environment = {});

}  // namespace os2::desktop
