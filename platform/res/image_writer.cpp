/*
 * Collects encoded resources in a map, whose key order gives the sorted directory the image needs,
 * and lays them out as header, directory and data. Offsets and total size are written as zeros and
 * patched once known.
 */
#include "res/image_writer.h"

#include "res/byte_stream.h"
#include "res/image_format.h"

namespace os2::res {

bool ImageWriter::add(ResourceType type, uint16_t id, std::vector<uint8_t> data) {
  // For a key already present, emplace keeps the first data.
  return m_entries.emplace(std::pair{static_cast<uint32_t>(type), uint32_t{id}}, std::move(data)).second;
}

bool ImageWriter::contains(ResourceType type, uint16_t id) const {
  return m_entries.contains({static_cast<uint32_t>(type), uint32_t{id}});
}

std::vector<uint8_t> ImageWriter::build() const {
  ByteWriter out;
  for (uint8_t b : image_format::magic) out.u8(b);
  out.u16(image_format::version);
  out.u16(0);
  out.u32(static_cast<uint32_t>(m_entries.size()));
  size_t total_size_at = out.size();
  out.u32(0);

  std::vector<size_t> offset_slots;
  for (const auto& [key, data] : m_entries) {
    out.u32(key.first);
    out.u32(key.second);
    offset_slots.push_back(out.size());
    out.u32(0);
    out.u32(static_cast<uint32_t>(data.size()));
  }
  size_t index = 0;
  // Walks the map in the same order as the directory loop, so index picks the matching slot.
  for (const auto& [key, data] : m_entries) {
    // With two entries data starts at 48; if the first has 5 bytes, it ends at 53 and the second
    // starts at 56.
    out.align(4);
    out.patch_u32(offset_slots[index++], static_cast<uint32_t>(out.size()));
    out.bytes(data);
  }
  out.align(4);
  out.patch_u32(total_size_at, static_cast<uint32_t>(out.size()));
  return out.take();
}

}  // namespace os2::res
