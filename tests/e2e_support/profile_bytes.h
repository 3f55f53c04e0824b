// Profile values as bytes, for writing Quenvale's configuration with
// prfedit before it starts.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace qv_e2e {

// Bytes as prfedit's sethex takes them.
std::string hex_of(const std::string& bytes);
// A multi-string value: each string with its zero, then an empty one.
std::string multi_string(const std::vector<std::string>& items);
// A 32-bit little-endian value's bytes.
std::string le32(uint32_t value);

}  // namespace qv_e2e
