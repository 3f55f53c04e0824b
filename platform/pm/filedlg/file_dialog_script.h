// Scripting the file dialog's user, for tests: while a script is set, every
// WinFileDlg builds and shows its dialog as usual, then asks the script
// what the user chose instead of waiting for input, and ends as if the
// user had chosen so.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "os2/filedlg.h"

namespace os2::pm {

struct FileDialogAnswer {
  bool ok = true;                    // false: the user pressed Cancel
  std::vector<std::string> files;    // chosen names: relative to the folder the dialog shows, or fully qualified OS/2 names
};

// While set, every WinFileDlg builds and shows its dialog as usual, then calls the script with the dialog
// window and the caller's FILEDLG instead of waiting for the user, and ends as if the user had chosen so.
using FileDialogScript = std::function<FileDialogAnswer(HWND dialog, const FILEDLG& request)>;
void set_file_dialog_script(FileDialogScript script);  // an empty function gives the dialog back to the user

// The script now in force (empty when none).
FileDialogScript file_dialog_script();

}  // namespace os2::pm
