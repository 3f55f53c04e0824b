/*
 * Reads files whole and searches for included ones. A candidate counts as found when the loader
 * returns text for it, so the search works the same for any loader; only the path is returned, and
 * the caller loads the file again.
 */
#include "tools/rc/source_loader.h"

#include <fstream>
#include <sstream>

namespace os2::rc {

SourceLoader disk_loader() {
  return [](const std::string& path) -> std::optional<std::string> {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  };
}

// "a/b.rc" gives "a", "b.rc" gives "." and "/b.rc" gives "/", where the slash itself must be kept.
std::string directory_of(const std::string& path) {
  auto slash = path.find_last_of('/');
  return slash == std::string::npos ? std::string(".") : path.substr(0, slash == 0 ? 1 : slash);
}

std::optional<std::string> resolve_include(const std::string& name, const std::string& including_file,
                                           const std::vector<std::string>& include_dirs, const SourceLoader& loader) {
  if (!name.empty() && name[0] == '/') return loader(name) ? std::optional(name) : std::nullopt;
  std::vector<std::string> dirs;
  if (!including_file.empty()) dirs.push_back(directory_of(including_file));
  dirs.insert(dirs.end(), include_dirs.begin(), include_dirs.end());
  for (const auto& dir : dirs) {
    // Leaving out "./" keeps the name as the script spells it.
    std::string candidate = dir == "." ? name : dir + "/" + name;
    if (loader(candidate)) return candidate;
  }
  return std::nullopt;
}

}  // namespace os2::rc
