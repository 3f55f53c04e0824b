// The profile file's binary layout. Every integer is an unsigned 32-bit
// little-endian value; offsets count from the start of the file and 0
// means "none".
//
// Header, 16 bytes at offset 0:
//    0  signature   the bytes "PRF" 0x1A
//    4  file_size   size of the whole file; must match the file
//    8  first_app   offset of the first application record, or 0 when empty
//   12  app_count   number of application records
//
// Application record, 16 bytes followed by its name:
//    0  next_app    offset of the next application record, or 0
//    4  first_key   offset of its first key record (an application always
//                   has at least one key)
//    8  key_count   number of key records in its chain
//   12  name_size   bytes of the name including its terminating zero
//   16  name
//
// Key record, 12 bytes followed by its name and then its value:
//    0  next_key    offset of the next key record of the application, or 0
//    4  name_size   bytes of the name including its terminating zero
//    8  value_size  bytes of the value
//   12  name, then value
//
// The writer lays records out in chain order: an application, its keys,
// the next application, and so on, ending exactly at file_size. The reader
// checks every offset and size against the file, requires each record to
// start at or after the end of the record read before it (so chains can
// neither loop nor overlap), names to be non-empty with a single zero at
// their end, names to be unique within their chain, and the counts to
// match. A file that fails any check is refused as a whole.
//
// An empty (0-byte) file reads as an empty profile: that is what a file
// created a moment ago by another process looks like.
#pragma once

#include <cstdint>
#include <span>

#include "dos/result.h"
#include "prf/profile_data.h"

namespace os2 {

inline constexpr uint32_t kProfileSignature = 0x1a465250;  // "PRF" 0x1A
inline constexpr size_t kProfileHeaderSize = 16;

// PRFERR_INVALID_FILE for anything that is not a well-formed profile.
DosResult<ProfileData> decode_profile(std::span<const uint8_t> file);

// Fails with PRFERR_WRITE_FAILED when the profile would not fit the 32-bit
// offsets of the layout.
DosResult<Bytes> encode_profile(const ProfileData& data);

}  // namespace os2
