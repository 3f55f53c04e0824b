// What the file dialog lists of a folder: its subfolders (with ".." first
// below a drive's root) and its files, each sorted without regard to case.
// Hidden host entries (a leading dot) are left out.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace os2::pm::filedlg {

struct FolderListing {
  std::vector<std::string> folders;
  std::vector<std::string> files;
};

// Of an OS/2 folder name; empty when it cannot be read.
FolderListing list_folder(std::string_view os2_folder);

// The drives of the drive table, as "C:".
std::vector<std::string> drive_names();

}  // namespace os2::pm::filedlg
