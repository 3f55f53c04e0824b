// Makes the next PrfCloseProfile of the configuration code fail for real:
// just before the layer's close runs, the profile file is replaced by bytes
// that are not a profile, so the layer refuses to write it back.
#pragma once

#include <filesystem>

namespace config_test {
// Until cleared, every close first spoils this file. Empty: closes as usual.
void SpoilProfileBeforeClose(const std::filesystem::path& file);
}  // namespace config_test
