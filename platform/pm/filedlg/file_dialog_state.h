// What one running file dialog knows beyond its windows, shared by the
// dialog procedure and WinFileDlg: the caller's request, the folder shown
// and, once the user (or the test script) chose, the fully qualified names.
#pragma once

#include <string>
#include <vector>

#include "os2/controls.h"
#include "os2/filedlg.h"

namespace os2::pm::filedlg {

struct FileDialogState {
  const FILEDLG* request = nullptr;  // the caller's; results go in only after the dialog ended
  std::string folder;                // OS/2 name of the folder shown
  std::string start_name;            // the name field's first text
  std::string filter;                // the file list shows only names matching it; empty: all
  std::vector<std::string> chosen;   // fully qualified, in the order chosen; set at OK
  LONG source_code = FDS_SUCCESSFUL; // becomes lSRC
  bool filling = false;              // the lists are being refilled: their notices are ours
};

// The dialog procedure; WM_INITDLG's mp2 is the FileDialogState.
MRESULT EXPENTRY file_dialog_proc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);

}  // namespace os2::pm::filedlg
