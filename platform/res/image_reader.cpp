/*
 * Checks an image's header and directory in one pass, then answers lookups by binary search. The
 * entries hold spans into the caller's bytes, so a lookup copies no data.
 */
#include "res/image_reader.h"

#include <algorithm>
#include <cstring>

#include "res/byte_stream.h"
#include "res/image_format.h"

namespace os2::res {

Result<ImageReader> ImageReader::open(std::span<const uint8_t> data) {
  using namespace image_format;
  // The size test comes first, so that the comparison and the header reads stay within the data.
  if (data.size() < header_size || std::memcmp(data.data(), magic, sizeof magic) != 0)
    return Error{"not a resource image"};
  ByteReader header(data.subspan(4, header_size - 4));
  if (header.u16() != version) return Error{"resource image of an unknown version"};
  header.u16();
  uint32_t count = header.u32();
  uint32_t total = header.u32();
  // The test for a total below the header size must precede the subtraction, which would otherwise
  // wrap. A total of 48 leaves 32 bytes, room for 2 entries.
  if (total > data.size() || total < header_size || count > (total - header_size) / entry_size)
    return Error{"resource image is truncated"};

  ImageReader reader;
  reader.m_image = data.first(total);
  ByteReader directory(reader.m_image.subspan(header_size, count * entry_size));
  for (uint32_t i = 0; i < count; ++i) {
    Entry entry{directory.u32(), directory.u32(), {}};
    uint32_t offset = directory.u32();
    uint32_t size = directory.u32();
    // Written as a subtraction because offset + size could wrap in 32 bits and pass.
    if (offset > total || size > total - offset) return Error{"resource image entry lies outside the image"};
    entry.data = reader.m_image.subspan(offset, size);
    if (!reader.m_entries.empty()) {
      const Entry& last = reader.m_entries.back();
      // The >= refuses duplicates as well as wrong order; find() depends on strictly rising keys.
      if (std::pair{last.type, last.id} >= std::pair{entry.type, entry.id})
        return Error{"resource image directory is not sorted"};
    }
    reader.m_entries.push_back(entry);
  }
  return reader;
}

std::optional<std::span<const uint8_t>> ImageReader::find(ResourceType type, uint16_t id) const {
  auto key = std::pair{static_cast<uint32_t>(type), uint32_t{id}};
  auto it = std::lower_bound(m_entries.begin(), m_entries.end(), key,
                             [](const Entry& e, const auto& k) { return std::pair{e.type, e.id} < k; });
  // lower_bound stops at the first key not below the wanted one, which may be a different
  // resource.
  if (it == m_entries.end() || std::pair{it->type, it->id} != key) return std::nullopt;
  return it->data;
}

}  // namespace os2::res
