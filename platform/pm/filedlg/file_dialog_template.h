// The file dialog's window template, made in code: drive, folder and file
// lists, the file name field, OK and Cancel.
#pragma once

#include <string>

#include "os2/filedlg.h"
#include "res/resource_types.h"

namespace os2::pm::filedlg {

// Control ids inside the dialog.
enum ControlId : uint16_t {
  kDriveList = 0x101,
  kFolderList = 0x102,
  kFileList = 0x103,
  kNameField = 0x104,
  kFolderText = 0x105,  // the folder shown, as text
};

// `fl` is the caller's FDS_* flags; the title and OK text as shown.
res::DialogTemplate file_dialog_template(ULONG fl, const std::string& title, const std::string& ok_text);

}  // namespace os2::pm::filedlg
