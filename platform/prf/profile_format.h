// The profile file's binary layout. Every integer is an unsigned 32-bit
// little-endian value; offsets count from the start of the file and 0
// means "none".
//
// Header, 20 bytes at offset 0:
//    0  signature   the bytes "PRF2"
//    4  file_size   size of the whole file; must match the file
//    8  checksum    CRC-32 of every byte from offset 12 to the end
//   12  first_app   offset of the first application record, or 0 when empty
//   16  app_count   number of application records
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
//    8  value_size  bytes of the value, never 0 (a key without a value is
//                   no key)
//   12  name, then value
//
// Records follow each other in chain order with nothing between them: an
// application, its keys, the next application, and so on, ending exactly
// at file_size. The reader requires each record to start exactly where the
// one before it ended (so chains can neither loop, overlap nor skip bytes),
// checks every size against the file, names to be non-empty with a single
// zero at their end, names to be unique within their chain, the counts to
// match and the checksum to agree. A file that fails any check is refused
// as a whole.
//
// The first layout, signature "PRF" 0x1A, has a 16-byte header without the
// checksum (first_app at 8, app_count at 12) and the same records. It is
// still read, as strictly; a profile is always written in the layout above.
//
// An empty (0-byte) file reads as an empty profile: that is what a file
// created a moment ago by another process looks like.
#pragma once

#include <cstdint>
#include <functional>
#include <span>

#include "dos/result.h"
#include "prf/profile_data.h"

namespace os2 {

inline constexpr uint32_t kProfileSignature = 0x32465250;     // "PRF2"
inline constexpr uint32_t kOldProfileSignature = 0x1a465250;  // "PRF" 0x1A
// Signature and file_size, at the same place in both layouts.
inline constexpr size_t kProfileHeadSize = 8;

// Whether `head`, the first kProfileHeadSize bytes of a file of `file_size`
// bytes, may begin a profile: a signature of either layout and a size that
// matches. Lets a reader turn away a large file before reading all of it.
bool profile_head_fits(std::span<const uint8_t> head, uint64_t file_size);

// PRFERR_INVALID_FILE for anything that is not a well-formed profile.
DosResult<ProfileData> decode_profile(std::span<const uint8_t> file);

// Makes at least the first `end` bytes of the file available and returns
// all that are (nothing on a read error).
using ProfileBytes = std::function<std::span<const uint8_t>(size_t end)>;

// The same for a file of `file_size` bytes that is read only as far as its
// records reach: one whose header claims far more than its records hold is
// refused before the rest is read. The checksum is checked last, once the
// records have been read up to the end.
DosResult<ProfileData> decode_profile(uint64_t file_size, const ProfileBytes& read_through);

// The current layout. Fails with PRFERR_WRITE_FAILED when the profile would
// not fit the 32-bit offsets of the layout.
DosResult<Bytes> encode_profile(const ProfileData& data);

}  // namespace os2
