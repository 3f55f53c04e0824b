// A profile file on disk: reading it whole, creating it when missing, and
// storing a handle's changes into it. Storing happens under an exclusive
// lock on the file: the current file is re-read, the changes are replayed
// onto it key by key, and the result replaces the file atomically (a
// temporary file beside it, flushed, then renamed over it). So two
// processes that change different keys of one profile both keep theirs,
// and a reader never sees half a file. A file that is not a valid profile
// is never replaced, and only a regular file is read at all. Storing also
// removes the temporary files that writers killed mid-write left behind.
#pragma once

#include <filesystem>
#include <vector>

#include "dos/result.h"
#include "prf/profile_data.h"

namespace os2 {

// What identifies one version of a file on disk, to tell whether it
// changed since it was read.
struct FileStamp {
  uint64_t device = 0, inode = 0, size = 0;
  int64_t mtime_ns = 0;
  bool operator==(const FileStamp&) const = default;
};

struct LoadedProfile {
  ProfileData data;
  FileStamp stamp;
};

// ERROR_FILE_NOT_FOUND when missing, PRFERR_INVALID_FILE when not a
// profile, ERROR_ACCESS_DENIED when unreadable.
DosResult<LoadedProfile> load_profile_file(const std::filesystem::path& path);

// Loads the file, first creating an empty profile when there is none.
DosResult<LoadedProfile> open_profile_file(const std::filesystem::path& path);

// Replays `changes` onto the file as it is now and writes the result back.
// Returns what the file holds afterwards.
DosResult<LoadedProfile> store_profile_changes(const std::filesystem::path& path,
                                               const std::vector<ProfileChange>& changes);

// The stamp of the file now, or none when it cannot be examined.
std::optional<FileStamp> stamp_of(const std::filesystem::path& path);

}  // namespace os2
