// OS/2 names and host paths; see path_bridge.h.
#include "wps/path_bridge.h"

namespace os2::wps {

namespace fs = std::filesystem;

std::optional<fs::path> host_path_of(std::string_view os2_name) {
  if (os2_name.size() < 2 || os2_name[1] != ':') return std::nullopt;
  char drive = os2_name[0];
  if (drive != 'C' && drive != 'c') return std::nullopt;
  std::string host = "/";
  for (char c : os2_name.substr(2)) host.push_back(c == '\\' ? '/' : c);
  return fs::path(host).lexically_normal();
}

std::optional<std::string> os2_name_of(const fs::path& host_path) {
  if (!host_path.is_absolute()) return std::nullopt;
  std::string name = "C:";
  for (char c : host_path.lexically_normal().string()) name.push_back(c == '/' ? '\\' : c);
  return name;
}

}  // namespace os2::wps
