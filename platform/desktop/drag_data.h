// What a drag between programs carries, as both window-system backends
// name and bound it: the layer's own drag items travel under
// kDragItemsType (pm/drag/item_wire.h), files as a text/uri-list
// (uri_list.h). A drop onto our surfaces brings at most kMaxDropBytes of
// data and kMaxDropItems files; one past either is refused whole.
#pragma once

#include <cstddef>

namespace os2::desktop {

inline constexpr const char* kDragItemsType = "application/x-os2-dragitems";
inline constexpr const char* kUriListType = "text/uri-list";

inline constexpr size_t kMaxDropBytes = 1 << 20;
inline constexpr size_t kMaxDropItems = 1024;

}  // namespace os2::desktop
