// OS/2 file names on a Linux file system. At the API both `\` and `/`
// separate, names compare without regard to case, and a fully qualified
// name carries a drive letter. The drive table in the system profile maps
// letters to host directories; C: is the host root unless the table says
// otherwise, so /home/ann/notes.txt is C:\home\ann\notes.txt. A name whose
// case differs from the host's is found by looking each component up
// case-insensitively (an exact match wins).
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "dos/result.h"

namespace os2 {

// Where the system profile keeps the drive table: one key per letter ("C",
// "D", ...) holding the host directory as a zero-terminated string.
inline constexpr const char* kDriveTableApp = "PM_DriveTable";
// Where it keeps the library path: directories separated by ';', each an
// OS/2 name or a host path, searched by module lookup after the
// executable's own directory.
inline constexpr const char* kSystemApp = "PM_System";
inline constexpr const char* kLibraryPathKey = "LIBPATH";

struct DriveMapping {
  char letter;                  // 'A' to 'Z'
  std::filesystem::path host;   // absolute host directory
};

// The drive table, C: included, in letter order.
std::vector<DriveMapping> drive_table();

// ASCII case-insensitive comparison, as file names compare.
bool names_equal(std::string_view a, std::string_view b);

// An OS/2 name with a drive letter ("C:\Tools\x.ini") to its host path.
// Fails with ERROR_INVALID_DRIVE for an unmapped drive and
// ERROR_INVALID_NAME for a name without one. A drive-relative name
// ("C:x.ini") counts from the drive's root.
DosResult<std::filesystem::path> host_path_from_os2(std::string_view name);
// The same through a drive table the caller keeps.
DosResult<std::filesystem::path> host_path_from_os2(std::string_view name, const std::vector<DriveMapping>& drives);

// Any file name the layer accepts: an OS/2 name with a drive letter goes
// through the drive table; anything else is a host path (with `\` also
// separating), relative ones counting from the current directory.
DosResult<std::filesystem::path> resolve_file_name(std::string_view name);

// A host path to its fully qualified OS/2 name, through the drive whose
// directory holds it most closely. ERROR_PATH_NOT_FOUND when no drive does.
DosResult<std::string> os2_path_from_host(const std::filesystem::path& host);
// The same through a drive table the caller keeps.
DosResult<std::string> os2_path_from_host(const std::filesystem::path& host, const std::vector<DriveMapping>& drives);

// `path` (absolute) with each existing component replaced by the host
// entry that matches it without regard to case. Components from the first
// one that does not exist on are kept as given.
std::filesystem::path find_case_insensitive(const std::filesystem::path& path);

// The library path from the system profile, resolved to host directories.
std::vector<std::filesystem::path> library_path();

}  // namespace os2
