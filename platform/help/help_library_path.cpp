/*
 * Turns a library name into the path of an existing regular file. A name containing '/' is checked
 * directly. Any other name goes through a folder list built afresh on each call, and the first
 * match in list order wins, so a changed HELP takes effect at the next lookup.
 */
#include "help/help_library_path.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "help/help_library.h"

namespace os2::help {
namespace {

std::vector<std::string> search_folders() {
  std::vector<std::string> folders;
  std::error_code error;
  auto exe = std::filesystem::read_symlink("/proc/self/exe", error);
  if (!error) folders.push_back(exe.parent_path().string());
  if (const char* help = std::getenv("HELP")) {
    std::string list = help;
    size_t start = 0;
    while (start <= list.size()) {
      size_t end = list.find_first_of(":;", start);
      if (end == std::string::npos) end = list.size();
      // Empty entries are dropped: "/a::/b" gives "/a" and "/b".
      if (end > start) folders.push_back(list.substr(start, end - start));
      start = end + 1;
    }
  }
  return folders;
}

}  // namespace

std::optional<std::string> find_in_folders(std::string_view name, const std::vector<std::string>& folders) {
  std::string wanted = fold_name(name);
  for (const std::string& folder : folders) {
    // With an error code, a folder that cannot be opened gives an empty iteration, and the search
    // moves on to the next one.
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
      if (fold_name(entry.path().filename().string()) == wanted && entry.is_regular_file(error))
        return entry.path().string();
    }
  }
  return std::nullopt;
}

std::optional<std::string> find_help_library(std::string_view name) {
  if (name.find('/') != std::string_view::npos) {
    std::error_code error;
    if (std::filesystem::is_regular_file(std::string(name), error)) return std::string(name);
    return std::nullopt;
  }
  return find_in_folders(name, search_folders());
}

}  // namespace os2::help
