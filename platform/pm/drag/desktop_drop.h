// Drags from the Desktop (another program's drag, the memory desktop's
// test drags, XDND on X11) become drags of the layer's own, with the layer
// as their source (layer_drag.h):
// - DragOver: the window under the pointer hears DM_DRAGOVER, and its
//   answer goes back to the Desktop; a window the pointer left hears
//   DM_DRAGLEAVE. One drag information block serves the whole drag.
// - DragDropped: DM_DROP when the window's last answer was DOR_DROP, else
//   DM_DRAGLEAVE; the Desktop hears which. DragLeft: DM_DRAGLEAVE.
// - FilesDropped (a drop with no drag before it): DM_DRAGOVER and, if the
//   window answers DOR_DROP, DM_DROP; otherwise DM_DRAGLEAVE.
// Either way the drag information is freed at the end.
#pragma once

#include <string>
#include <vector>

#include "os2/drg.h"

namespace os2::pm::drag {

// Delivers a drop at `point` (window coordinates of `target`).
void deliver_dropped_files(HWND target, POINTL point, const std::vector<std::string>& host_paths);

}  // namespace os2::pm::drag
