// OS/2 names and host paths through the layer's drive table; see
// path_bridge.h.
#include "wps/path_bridge.h"

namespace os2::wps {

namespace fs = std::filesystem;

std::optional<fs::path> host_path_of(std::string_view os2_name) { return host_path_of(os2_name, drive_table()); }

std::optional<fs::path> host_path_of(std::string_view os2_name, const std::vector<DriveMapping>& drives) {
  auto host = host_path_from_os2(os2_name, drives);
  if (!host) return std::nullopt;
  // The layer matched each component's case already; only a name that
  // normalising changes ("..", ".") needs the walk again.
  fs::path normal = host->lexically_normal();
  return normal == *host ? normal : find_case_insensitive(normal);
}

std::optional<std::string> os2_name_of(const fs::path& host_path) { return os2_name_of(host_path, drive_table()); }

std::optional<std::string> os2_name_of(const fs::path& host_path, const std::vector<DriveMapping>& drives) {
  auto name = os2_path_from_host(host_path, drives);
  if (!name) return std::nullopt;
  return *name;
}

}  // namespace os2::wps
