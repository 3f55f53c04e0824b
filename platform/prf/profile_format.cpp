// Encoding and checked decoding of the profile layouts described in
// profile_format.h.
#include "prf/profile_format.h"

#include <cstring>
#include <limits>
#include <set>

#include "os2/prf.h"
#include "prf/checksum.h"

namespace os2 {

namespace {

// Turns a ProfileData into the bytes of a profile file and back. Decoding moves a Reader forward
// through header, applications and their keys in file order; a failed check comes back as false,
// and decode_profile turns it into one error for the whole file. Encoding appends the records to a
// single buffer and fills in each link once the position of the record it points to is known. The
// checksum goes in last, because it covers those links.
constexpr size_t kAppRecordSize = 16;
constexpr size_t kKeyRecordSize = 12;

// Where the two layouts keep their header fields.
struct Layout {
  size_t header_size;
  size_t first_app_at;
  size_t app_count_at;
  bool checksummed;
};
constexpr Layout kCurrentLayout{20, 12, 16, true};
constexpr Layout kOldLayout{16, 8, 12, false};
constexpr size_t kChecksumAt = 8;
// Starts right behind the checksum field, so storing the checksum does not change the bytes it was
// computed from.
constexpr size_t kChecksummedFrom = 12;

uint32_t get_u32(std::span<const uint8_t> bytes, size_t at) {
  uint32_t value = 0;
  // Assembled byte by byte, so neither host byte order nor alignment matters: 50 52 46 32 gives
  // 0x32465250. The cast comes before the shift because a promoted int could overflow at 24 bits.
  for (int i = 0; i < 4; ++i) value |= uint32_t(bytes[at + i]) << (8 * i);
  return value;
}

void put_u32(Bytes& out, size_t at, uint32_t value) {
  for (int i = 0; i < 4; ++i) out[at + i] = static_cast<uint8_t>(value >> (8 * i));
}

// Walks a file record by record, refusing any read outside it and any
// record that does not start exactly where the last one ended. The bytes
// are fetched as records claim them.
class Reader {
 public:
  Reader(uint64_t size, const ProfileBytes& read_through) : m_size(size), m_read_through(read_through) {}

  // Only within what has been claimed.
  uint32_t u32(size_t at) const { return get_u32(m_file, at); }

  // A record of `size` bytes at `offset`, which must be the mark; moves the
  // mark to its end.
  bool claim(size_t offset, size_t size) {
    // The subtraction cannot wrap, since offset is checked against m_size first. In a 100-byte
    // file with the mark at 90, a size of 10 passes and 11 is refused.
    if (offset != m_mark || offset > m_size || size > m_size - offset) return false;
    // The callback may move its buffer while growing it, so pointers into the old span must not be
    // kept across a claim. It may also return nothing; the claim then fails and the Reader must
    // not be used further.
    if (m_file.size() < offset + size) m_file = m_read_through(offset + size);
    if (m_file.size() < offset + size) return false;
    m_mark = offset + size;
    return true;
  }

  // A name of `size` bytes (with its zero) at the mark.
  bool name(size_t size, std::string& out) {
    size_t at = m_mark;
    // The shortest name is one character and its zero.
    if (size < 2 || !claim(at, size)) return false;
    const char* text = reinterpret_cast<const char*>(m_file.data() + at);
    if (text[size - 1] != '\0' || std::memchr(text, '\0', size - 1) != nullptr) return false;
    out.assign(text, size - 1);
    return true;
  }

  // A value of `size` bytes at the mark; the writer never stores an empty one.
  bool value(size_t size, Bytes& out) {
    size_t at = m_mark;
    if (size == 0 || !claim(at, size)) return false;
    out.assign(m_file.begin() + at, m_file.begin() + at + size);
    return true;
  }

  size_t mark() const { return m_mark; }
  // The bytes claimed so far: the whole file once the mark reached its end.
  std::span<const uint8_t> claimed() const { return m_file.first(m_mark); }

 private:
  uint64_t m_size;
  // Held by reference, so the callback has to outlive the Reader.
  const ProfileBytes& m_read_through;
  std::span<const uint8_t> m_file;
  size_t m_mark = 0;
};

bool decode_keys(Reader& in, uint32_t offset, uint32_t count, KeyMap& keys) {
  for (uint32_t i = 0; i < count; ++i) {
    // With records still due, a link of 0 fails here, because the mark is already past the header.
    // For a key at 38 with name_size 2 and value_size 5, the mark ends at 38 + 12 + 2 + 5 = 57,
    // the only offset the next key may have.
    if (!in.claim(offset, kKeyRecordSize)) return false;
    uint32_t next = in.u32(offset), name_size = in.u32(offset + 4), value_size = in.u32(offset + 8);
    std::string name;
    Bytes value;
    if (!in.name(name_size, name) || !in.value(value_size, value)) return false;
    if (!keys.emplace(std::move(name), std::move(value)).second) return false;
    offset = next;
  }
  // The last link must be 0, so a count smaller than the chain is refused too.
  return offset == 0;
}

bool decode_apps(Reader& in, uint32_t offset, uint32_t count, ProfileData& data) {
  std::set<std::string> seen;
  for (uint32_t i = 0; i < count; ++i) {
    if (!in.claim(offset, kAppRecordSize)) return false;
    uint32_t next = in.u32(offset), first_key = in.u32(offset + 4);
    uint32_t key_count = in.u32(offset + 8), name_size = in.u32(offset + 12);
    std::string name;
    KeyMap keys;
    if (!in.name(name_size, name) || key_count == 0) return false;
    if (!decode_keys(in, first_key, key_count, keys)) return false;
    // Without this check, a second application of the same name would have its keys merged into
    // the first.
    if (!seen.insert(name).second) return false;
    for (auto& [key, value] : keys) data.set(name, key, std::move(value));
    offset = next;
  }
  return offset == 0;
}

// Leaves the header zeroed for the caller to fill in. A link that is never patched stays 0 and so
// ends its chain.
void append_record(Bytes& out, size_t header_size, const std::string& name, const Bytes* value) {
  size_t at = out.size();
  out.resize(at + header_size + name.size() + 1 + (value ? value->size() : 0));
  std::memcpy(out.data() + at + header_size, name.data(), name.size());
  out[at + header_size + name.size()] = 0;
  if (value && !value->empty()) std::memcpy(out.data() + at + header_size + name.size() + 1, value->data(), value->size());
}

// Must add up the same sizes that append_record lays out. One application "A" with key "k" and a
// 5-byte value takes 20 + 18 + 19 = 57 bytes.
size_t encoded_size(const ProfileData& data) {
  size_t size = kCurrentLayout.header_size;
  for (const auto& [app, keys] : data.apps()) {
    size += kAppRecordSize + app.size() + 1;
    for (const auto& [key, value] : keys) size += kKeyRecordSize + key.size() + 1 + value.size();
  }
  return size;
}

}  // namespace

bool profile_head_fits(std::span<const uint8_t> head, uint64_t file_size) {
  if (head.size() < kProfileHeadSize) return false;
  uint32_t signature = get_u32(head, 0);
  // The size is compared as 64 bits, so a file too long for the 32-bit field never matches.
  return (signature == kProfileSignature || signature == kOldProfileSignature) && get_u32(head, 4) == file_size;
}

DosResult<ProfileData> decode_profile(std::span<const uint8_t> file) {
  return decode_profile(file.size(), [file](size_t) { return file; });
}

DosResult<ProfileData> decode_profile(uint64_t file_size, const ProfileBytes& read_through) {
  ProfileData data;
  if (file_size == 0) return data;
  Reader in(file_size, read_through);
  if (!in.claim(0, kProfileHeadSize) || !profile_head_fits(in.claimed(), file_size)) return Failure{PRFERR_INVALID_FILE};
  const Layout& layout = in.u32(0) == kProfileSignature ? kCurrentLayout : kOldLayout;
  if (!in.claim(kProfileHeadSize, layout.header_size - kProfileHeadSize)) return Failure{PRFERR_INVALID_FILE};
  uint32_t first_app = in.u32(layout.first_app_at), app_count = in.u32(layout.app_count_at);
  // In the old layout this offset holds first_app; the value is then ignored because checksummed
  // is false.
  uint32_t checksum = in.u32(kChecksumAt);
  // Bytes left after the last record are refused. Passing this also means claimed() spans the
  // whole file, which the checksum below needs.
  if (!decode_apps(in, first_app, app_count, data) || in.mark() != file_size) return Failure{PRFERR_INVALID_FILE};
  if (layout.checksummed && checksum != crc32(in.claimed().subspan(kChecksummedFrom)))
    return Failure{PRFERR_INVALID_FILE};
  return data;
}

DosResult<Bytes> encode_profile(const ProfileData& data) {
  // Checked before anything is built, so the narrowing casts below lose nothing.
  if (encoded_size(data) > std::numeric_limits<uint32_t>::max()) return Failure{PRFERR_WRITE_FAILED};
  const Layout& layout = kCurrentLayout;
  Bytes out(layout.header_size);
  put_u32(out, 0, kProfileSignature);
  put_u32(out, layout.app_count_at, static_cast<uint32_t>(data.apps().size()));
  size_t previous_app = layout.first_app_at;  // where the link to the next application goes
  for (const auto& [app, keys] : data.apps()) {
    size_t app_at = out.size();
    put_u32(out, previous_app, static_cast<uint32_t>(app_at));
    append_record(out, kAppRecordSize, app, nullptr);
    put_u32(out, app_at + 8, static_cast<uint32_t>(keys.size()));
    put_u32(out, app_at + 12, static_cast<uint32_t>(app.size() + 1));
    // The first key is linked from the application's first_key field, each later one from offset 0
    // of the key before it.
    size_t previous_key = app_at + 4;
    for (const auto& [key, value] : keys) {
      size_t key_at = out.size();
      put_u32(out, previous_key, static_cast<uint32_t>(key_at));
      append_record(out, kKeyRecordSize, key, &value);
      put_u32(out, key_at + 4, static_cast<uint32_t>(key.size() + 1));
      put_u32(out, key_at + 8, static_cast<uint32_t>(value.size()));
      previous_key = key_at;
    }
    previous_app = app_at;
  }
  put_u32(out, 4, static_cast<uint32_t>(out.size()));
  put_u32(out, kChecksumAt, crc32(std::span<const uint8_t>(out).subspan(kChecksummedFrom)));
  return out;
}

}  // namespace os2
