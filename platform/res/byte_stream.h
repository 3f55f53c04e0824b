// Little-endian encoding shared by the resource image and the help library:
// one writer and one bounds-checked reader, so every record kind is read
// with the same care. A reader that runs past its end stops yielding data
// and remembers that it failed; callers check failed() once at the end.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace os2::res {

class ByteWriter {
 public:
  void u8(uint8_t v) { m_bytes.push_back(v); }
  void u16(uint16_t v);
  void u32(uint32_t v);
  void i16(int16_t v) { u16(static_cast<uint16_t>(v)); }
  void i32(int32_t v) { u32(static_cast<uint32_t>(v)); }
  // A string: its length as u16, then its bytes (no terminating zero).
  void str(std::string_view s);
  void bytes(std::span<const uint8_t> data);
  void align(size_t boundary);
  void patch_u32(size_t offset, uint32_t v);

  size_t size() const { return m_bytes.size(); }
  const std::vector<uint8_t>& data() const { return m_bytes; }
  std::vector<uint8_t> take() { return std::move(m_bytes); }

 private:
  std::vector<uint8_t> m_bytes;
};

class ByteReader {
 public:
  explicit ByteReader(std::span<const uint8_t> data) : m_data(data) {}

  uint8_t u8();
  uint16_t u16();
  uint32_t u32();
  int16_t i16() { return static_cast<int16_t>(u16()); }
  int32_t i32() { return static_cast<int32_t>(u32()); }
  std::string str();
  std::span<const uint8_t> bytes(size_t count);
  // A count of records that each take at least min_record_size bytes; a
  // count the remaining data cannot hold fails the reader, so a damaged
  // count never drives a huge allocation.
  size_t count16(size_t min_record_size);

  bool failed() const { return m_failed; }
  bool at_end() const { return m_pos == m_data.size(); }
  size_t remaining() const { return m_data.size() - m_pos; }

 private:
  bool take(size_t count);

  std::span<const uint8_t> m_data;
  size_t m_pos = 0;
  bool m_failed = false;
};

}  // namespace os2::res
