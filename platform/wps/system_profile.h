// The shell's view of the system profile: string values under an
// application, and the list of an application's keys. Registrations,
// replacements and persistent handles all live there.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace os2::wps::system_profile {

std::optional<std::string> read(const char* app, const std::string& key);
bool write(const char* app, const std::string& key, const std::string& value);
bool erase(const char* app, const std::string& key);
std::vector<std::string> keys(const char* app);

}  // namespace os2::wps::system_profile
