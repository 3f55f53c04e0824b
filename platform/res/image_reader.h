// Reads a resource image: checks its header and directory once, then finds
// a resource's bytes by type and id. The image itself is not copied; it
// must outlive the reader (it is static data linked into a module).
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "res/resource_types.h"
#include "res/result.h"

namespace os2::res {

class ImageReader {
 public:
  // data may be longer than the image; the header says how long it is.
  static Result<ImageReader> open(std::span<const uint8_t> data);

  std::optional<std::span<const uint8_t>> find(ResourceType type, uint16_t id) const;
  size_t size() const { return m_image.size(); }

  struct Entry {
    uint32_t type;
    uint32_t id;
    std::span<const uint8_t> data;
  };
  const std::vector<Entry>& entries() const { return m_entries; }

 private:
  std::span<const uint8_t> m_image;
  std::vector<Entry> m_entries;  // sorted by type, then id
};

}  // namespace os2::res
