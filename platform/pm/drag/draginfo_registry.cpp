// See draginfo_registry.h.
#include "pm/drag/draginfo_registry.h"

#include <limits>
#include <new>

namespace os2::pm::drag {

namespace {

// The first item sits right behind the DRAGINFO.
constexpr size_t kItemsOffset = sizeof(DRAGINFO);
static_assert(kItemsOffset % alignof(DRAGITEM) == 0, "drag items must be aligned behind the DRAGINFO");

}  // namespace

DraginfoRegistry& DraginfoRegistry::instance() {
  static DraginfoRegistry registry;
  return registry;
}

PDRAGINFO DraginfoRegistry::allocate(ULONG items, SourceKind source) {
  // cditem is a USHORT: 65535 items still fit, while 65536 would be stored there as 0.
  if (items > std::numeric_limits<USHORT>::max()) return nullptr;
  size_t size = kItemsOffset + size_t{items} * sizeof(DRAGITEM);
  Block block;
  // The trailing parentheses zero the bytes, so string handles in unfilled items start as 0. With
  // nothrow, a failed allocation comes back as null instead of an exception.
  block.bytes.reset(new (std::nothrow) unsigned char[size]());
  if (!block.bytes) return nullptr;
  block.items = items;
  block.source_kind = source;
  auto* info = reinterpret_cast<PDRAGINFO>(block.bytes.get());
  info->cbDraginfo = static_cast<ULONG>(size);
  info->cbDragitem = sizeof(DRAGITEM);
  info->usOperation = DO_DEFAULT;
  info->cditem = static_cast<USHORT>(items);
  std::lock_guard lock(m_mutex);
  // Moving the Block moves only the owning pointer; the bytes stay where they are, so info remains
  // valid both as the key and as the result.
  m_blocks.emplace(info, std::move(block));
  return info;
}

bool DraginfoRegistry::is_live(const DRAGINFO* info) const {
  std::lock_guard lock(m_mutex);
  return m_blocks.count(info) != 0;
}

bool DraginfoRegistry::access(const DRAGINFO* info) {
  std::lock_guard lock(m_mutex);
  auto it = m_blocks.find(info);
  if (it == m_blocks.end()) return false;
  ++it->second.target_uses;
  return true;
}

bool DraginfoRegistry::release(const DRAGINFO* info) {
  std::lock_guard lock(m_mutex);
  auto it = m_blocks.find(info);
  if (it == m_blocks.end()) return false;
  Block& block = it->second;
  // With one access on a caller's block, the first release takes target_uses from 1 to 0, the
  // second clears source_use and drops the block, and a third finds nothing. On a layer's block
  // the second is already refused.
  if (block.target_uses > 0) {
    --block.target_uses;
  } else if (block.source_use && block.source_kind == SourceKind::kCaller) {
    block.source_use = false;
  } else {
    return false;  // nothing of the caller's is left to free
  }
  // This may erase the entry, so neither it nor block may be used afterwards.
  drop_if_unused(it);
  return true;
}

void DraginfoRegistry::release_layer_source(const DRAGINFO* info) {
  std::lock_guard lock(m_mutex);
  auto it = m_blocks.find(info);
  if (it == m_blocks.end()) return;
  it->second.source_use = false;
  // The drag is over: a target that kept its access without freeing it
  // would otherwise keep the block forever.
  it->second.target_uses = 0;
  // Both uses are now zero, so the block always goes here, and item pointers handed out earlier
  // dangle.
  drop_if_unused(it);
}

// The lock covers only the lookup; the returned pointer is good only as long as the block lives.
PDRAGITEM DraginfoRegistry::item(const DRAGINFO* info, ULONG index) const {
  std::lock_guard lock(m_mutex);
  auto it = m_blocks.find(info);
  if (it == m_blocks.end() || index >= it->second.items) return nullptr;
  return reinterpret_cast<PDRAGITEM>(it->second.bytes.get() + kItemsOffset) + index;
}

ULONG DraginfoRegistry::item_count(const DRAGINFO* info) const {
  std::lock_guard lock(m_mutex);
  auto it = m_blocks.find(info);
  return it == m_blocks.end() ? 0 : it->second.items;
}

void DraginfoRegistry::drop_if_unused(std::map<const DRAGINFO*, Block>::iterator it) {
  if (!it->second.source_use && it->second.target_uses == 0) m_blocks.erase(it);
}

}  // namespace os2::pm::drag
