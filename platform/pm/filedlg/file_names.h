// OS/2 file names as the file dialog handles them: folders shown without a
// trailing backslash (a drive's root keeps its "C:\"), names typed or chosen
// resolved against the folder shown, and fully qualified with the case the
// host file system has.
#pragma once

#include <string>
#include <string_view>

#include "core/text_fold.h"
#include "dos/result.h"

namespace os2::pm::filedlg {

// `name` inside `folder`; a separator between them only where needed.
std::string join_name(std::string_view folder, std::string_view name);

// The fully qualified name of `name` seen from `folder` (itself fully
// qualified): a name with a drive stands alone, one starting with a
// separator counts from the folder's drive root, any other from the folder.
// "." and ".." are resolved; existing components take the host's case.
DosResult<std::string> qualify_name(std::string_view folder, std::string_view name);

bool is_folder(std::string_view os2_name);

// The OS/2 name of the process's current directory, else the first
// drive's root.
std::string current_folder();

// Wildcards in a name: '*' any run of characters, '?' any one; letters
// match without regard to case (the layer's one matcher).
bool has_wildcards(std::string_view name);
using core::wildcard_match;

// A name whose last component has wildcards ("*.txt", "..\docs\a*"): the
// folder it points into, seen from `folder`, and the pattern the file list
// is then limited to.
struct FileFilter {
  std::string folder;
  std::string pattern;
};
DosResult<FileFilter> split_filter(std::string_view folder, std::string_view name);

// Where the dialog starts: the folder shown, the text of the name field and
// the file list's pattern (empty for every file), from the caller's
// szFullFile.
struct StartPoint {
  std::string folder;
  std::string name;
  std::string filter;
};
StartPoint start_point(std::string_view full_file);

}  // namespace os2::pm::filedlg
