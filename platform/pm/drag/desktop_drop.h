// Files dropped from the Desktop (another program's drag, the memory
// desktop's user_drop, XDND on X11) become a drag of the layer's own: the
// window under the point hears DM_DRAGOVER and, if it answers DOR_DROP,
// DM_DROP; otherwise DM_DRAGLEAVE. Then the drag information is freed.
#pragma once

#include <optional>
#include <string>
#include <vector>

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

// Delivers a drop at `point` (window coordinates of `target`).
void deliver_dropped_files(HWND target, POINTL point, const std::vector<std::string>& host_paths);

}  // namespace os2::pm::drag
