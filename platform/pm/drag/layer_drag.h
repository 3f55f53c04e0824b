// The drag information of a drag that comes from outside the process (a
// file manager's files, another process's drag items): the layer builds
// it, stands as its source while targets hear of it, and frees it with
// its strings when the drag is over.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "dos/paths.h"

#include "desktop/desktop.h"
#include "os2/drg.h"

namespace os2::pm::drag {

// The drag item fields of one host file, as a DRM_OS2FILE source gives
// them: the OS/2 folder name ending with a backslash, and the file's name.
struct DroppedFile {
  std::string container;  // "C:\home\ann\"
  std::string name;       // "notes.txt"
  bool folder = false;
};
// Nothing when no drive holds the file.
std::optional<DroppedFile> dropped_file(const std::string& host_path);
// The same through a drive table the caller read once for many files.
std::optional<DroppedFile> dropped_file(const std::string& host_path, const std::vector<DriveMapping>& drives);

// The drag information for what a drag carries: its drag items when
// another process of the layer sent well-formed ones, else one
// DRM_OS2FILE item for each file with an OS/2 name. Null when that leaves
// no item. The operation follows the Ctrl key.
PDRAGINFO build_layer_draginfo(const desktop::DragContent& content);
// The drag is over: the information and its strings go.
void end_layer_drag(PDRAGINFO info);

// A disabled window, or one inside a disabled window (the owner of a
// modal dialog), takes no drop.
bool takes_input(HWND hwnd);

// What a DM_DRAGOVER answer means for the other program: the operation of
// a DOR_DROP, kNone for any other answer.
desktop::DropAction drop_action(MRESULT answer);

}  // namespace os2::pm::drag
