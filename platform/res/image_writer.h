// Builds a resource image from typed resources' encoded bytes.
#pragma once

#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "res/resource_types.h"

namespace os2::res {

class ImageWriter {
 public:
  // False if a resource of this type and id is already present.
  bool add(ResourceType type, uint16_t id, std::vector<uint8_t> data);
  bool contains(ResourceType type, uint16_t id) const;
  std::vector<uint8_t> build() const;

 private:
  std::map<std::pair<uint32_t, uint32_t>, std::vector<uint8_t>> m_entries;
};

}  // namespace os2::res
