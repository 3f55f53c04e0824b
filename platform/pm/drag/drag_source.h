// The layer's own drags (DrgDrag): the source's drag information goes to
// the Desktop as a DragContent (its items serialized, item_wire.h, and
// the host files of the DRM_OS2FILE items), the Desktop carries it to the
// target (one of our windows or another process's), and DrgDrag waits,
// dispatching messages, until the Desktop's DragFinished.
#pragma once

#include <optional>

#include "desktop/desktop.h"
#include "os2/drg.h"

namespace os2::pm::drag {

// What the Desktop carries of a drag; nothing when an item's strings do
// not fit the serialized form.
std::optional<desktop::DragContent> drag_content(const DRAGINFO* info);

// The Desktop's word that one of our drags is over.
void own_drag_finished(const desktop::DragFinished& finished);

}  // namespace os2::pm::drag
