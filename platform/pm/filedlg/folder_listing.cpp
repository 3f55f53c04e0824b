// See folder_listing.h.
#include "pm/filedlg/folder_listing.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "core/text_fold.h"
#include "dos/paths.h"

namespace os2::pm::filedlg {

namespace fs = std::filesystem;

namespace {

// Reads one host folder into two sorted name lists, and turns the drive table into names such as
// "C:". The OS/2 folder name is mapped to a host path, its entries are split into folders and
// files, and both lists are then sorted by their ASCII-folded bytes. A name that cannot be mapped
// or opened gives an empty listing, without even "..".
bool less_any_case(const std::string& a, const std::string& b) {
  return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    return static_cast<unsigned char>(core::fold_ascii(x)) < static_cast<unsigned char>(core::fold_ascii(y));
  });
}

void sort_names(std::vector<std::string>& names) {
  // Ties broken by the exact bytes, so the order never depends on the host's.
  std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
    if (less_any_case(a, b)) return true;
    if (less_any_case(b, a)) return false;
    return a < b;
  });
}

// Goes by length alone: "C:\" has three characters and counts as a root, "C:\OS2" has six and does
// not.
bool is_drive_root(std::string_view name) { return name.size() <= 3; }

}  // namespace

FolderListing list_folder(std::string_view os2_folder) {
  FolderListing out;
  auto host = host_path_from_os2(os2_folder);
  if (!host) return out;
  std::error_code error;
  fs::directory_iterator it(*host, error), end;
  if (error) return out;
  for (; !error && it != end; it.increment(error)) {
    std::string name = it->path().filename().string();
    if (name.empty() || name[0] == '.') continue;
    // An entry whose kind cannot be read, such as a dangling link, counts as a file.
    std::error_code kind_error;
    (it->is_directory(kind_error) ? out.folders : out.files).push_back(std::move(name));
  }
  sort_names(out.folders);
  sort_names(out.files);
  // Inserted after the sort, which could otherwise put a name such as "!a" before it.
  if (!is_drive_root(os2_folder)) out.folders.insert(out.folders.begin(), "..");
  return out;
}

std::vector<std::string> drive_names() {
  std::vector<std::string> out;
  for (const auto& drive : drive_table()) out.push_back(std::string{drive.letter, ':'});
  return out;
}

}  // namespace os2::pm::filedlg
