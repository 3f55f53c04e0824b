// The live drag information blocks. A block is the DRAGINFO with its items
// behind it in one allocation. It lives while its source or a target still
// uses it: the source's use starts with the allocation, a target's with
// each DrgAccessDraginfo, and DrgFreeDraginfo ends one (a target's first).
// Every call looks the block up here first, so a stale or foreign pointer
// is refused instead of being read.
#pragma once

#include <cstddef>
#include <map>
#include <memory>
#include <mutex>

#include "os2/drg.h"

namespace os2::pm::drag {

// Who holds the source's use. The layer's own drags (drops from the
// Desktop) end theirs with release_layer_source, never with DrgFreeDraginfo,
// so a target that frees once too often cannot pull the block away from
// under the drag that is still delivering it.
enum class SourceKind { kCaller, kLayer };

class DraginfoRegistry {
 public:
  static DraginfoRegistry& instance();

  // A zeroed block with `items` items, or null when it cannot be had.
  PDRAGINFO allocate(ULONG items, SourceKind source);
  bool is_live(const DRAGINFO* info) const;
  bool access(const DRAGINFO* info);
  bool release(const DRAGINFO* info);
  void release_layer_source(const DRAGINFO* info);
  // Null beyond the count or for a block that is not live.
  PDRAGITEM item(const DRAGINFO* info, ULONG index) const;
  ULONG item_count(const DRAGINFO* info) const;

 private:
  struct Block {
    std::unique_ptr<unsigned char[]> bytes;  // the DRAGINFO, then the items
    ULONG items = 0;                         // as allocated; the caller may scribble on cditem
    SourceKind source_kind = SourceKind::kCaller;
    bool source_use = true;  // the source has not let go yet
    ULONG target_uses = 0;   // DrgAccessDraginfo calls not yet freed
  };

  // Drops the block once nobody uses it. Called with the lock held.
  void drop_if_unused(std::map<const DRAGINFO*, Block>::iterator it);

  mutable std::mutex m_mutex;
  std::map<const DRAGINFO*, Block> m_blocks;
};

}  // namespace os2::pm::drag
