/*
 * Appends little-endian values to a growing buffer and reads them back from a borrowed span. Reads
 * pass through take(), whose failure is permanent: later reads give zero or empty data without
 * moving.
 */
#include "res/byte_stream.h"

namespace os2::res {

void ByteWriter::u16(uint16_t v) {
  m_bytes.push_back(static_cast<uint8_t>(v));
  m_bytes.push_back(static_cast<uint8_t>(v >> 8));
}

void ByteWriter::u32(uint32_t v) {
  u16(static_cast<uint16_t>(v));
  u16(static_cast<uint16_t>(v >> 16));
}

void ByteWriter::str(std::string_view s) {
  u16(static_cast<uint16_t>(s.size()));
  m_bytes.insert(m_bytes.end(), s.begin(), s.end());
}

void ByteWriter::bytes(std::span<const uint8_t> data) { m_bytes.insert(m_bytes.end(), data.begin(), data.end()); }

void ByteWriter::align(size_t boundary) {
  while (m_bytes.size() % boundary != 0) m_bytes.push_back(0);
}

void ByteWriter::patch_u32(size_t offset, uint32_t v) {
  // The slot must already have been written as a placeholder, since at() throws beyond the end.
  for (int i = 0; i < 4; ++i) m_bytes.at(offset + i) = static_cast<uint8_t>(v >> (8 * i));
}

bool ByteReader::take(size_t count) {
  // Comparing with what remains avoids a sum of position and count that could wrap.
  if (m_failed || count > remaining()) {
    m_failed = true;
    return false;
  }
  return true;
}

uint8_t ByteReader::u8() {
  if (!take(1)) return 0;
  return m_data[m_pos++];
}

uint16_t ByteReader::u16() {
  if (!take(2)) return 0;
  uint16_t v = static_cast<uint16_t>(m_data[m_pos] | (m_data[m_pos + 1] << 8));
  m_pos += 2;
  return v;
}

uint32_t ByteReader::u32() {
  // Two statements fix the order of the reads, which operands of a single | would not.
  uint32_t lo = u16();
  uint32_t hi = u16();
  return lo | (hi << 16);
}

std::string ByteReader::str() {
  auto data = bytes(u16());
  return std::string(data.begin(), data.end());
}

std::span<const uint8_t> ByteReader::bytes(size_t count) {
  if (!take(count)) return {};
  // The span points into the reader's input, not to a copy.
  auto out = m_data.subspan(m_pos, count);
  m_pos += count;
  return out;
}

size_t ByteReader::count16(size_t min_record_size) {
  size_t count = u16();
  // With 13 bytes left and 6-byte records, a count of 2 passes and 3 fails.
  if (min_record_size > 0 && count > remaining() / min_record_size) {
    m_failed = true;
    return 0;
  }
  return count;
}

}  // namespace os2::res
