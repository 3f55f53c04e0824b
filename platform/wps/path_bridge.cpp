// OS/2 names and host paths through the layer's drive table; see
// path_bridge.h.
#include "wps/path_bridge.h"

#include "dos/paths.h"

namespace os2::wps {

namespace fs = std::filesystem;

std::optional<fs::path> host_path_of(std::string_view os2_name) {
  auto host = host_path_from_os2(os2_name);
  if (!host) return std::nullopt;
  return find_case_insensitive(host->lexically_normal());
}

std::optional<std::string> os2_name_of(const fs::path& host_path) {
  auto name = os2_path_from_host(host_path);
  if (!name) return std::nullopt;
  return *name;
}

}  // namespace os2::wps
