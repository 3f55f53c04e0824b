// OS/2 names to host paths and back; see paths.h.
#include "dos/paths.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <system_error>

#include "core/text_fold.h"
#include "os2/dos.h"
#include "prf/profile_registry.h"

namespace os2 {
namespace fs = std::filesystem;

namespace {

// Translates between drive-letter names and host paths through a table of drive directories, read
// from the system profile on each call unless the caller passes one. On the way in, the text after
// the drive is cleaned, joined to the drive's directory and matched against the disk component by
// component. On the way out, the deepest drive directory holding the path supplies the letter.
// Library path entries are resolved like other incoming names.
bool is_separator(char c) { return c == '\\' || c == '/'; }

bool has_drive(std::string_view name) {
  return name.size() >= 2 && name[1] == ':' && std::isalpha(static_cast<unsigned char>(name[0]));
}

// The part after the drive as a relative host path: separators unified,
// "." and ".." resolved without leaving the drive's root.
fs::path relative_part(std::string_view rest) {
  fs::path out;
  size_t start = 0;
  while (start <= rest.size()) {
    size_t end = start;
    while (end < rest.size() && !is_separator(rest[end])) ++end;
    std::string_view part = rest.substr(start, end - start);
    if (part == "..") {
      // A ".." with nothing left to remove is dropped, so "\..\a\.\b" becomes "a/b".
      if (!out.empty()) out = out.parent_path();
    } else if (!part.empty() && part != ".") {
      out /= std::string(part);
    }
    start = end + 1;
  }
  return out;
}

std::optional<fs::path> drive_directory(char letter, const std::vector<DriveMapping>& drives) {
  letter = static_cast<char>(std::toupper(static_cast<unsigned char>(letter)));
  for (const auto& drive : drives)
    if (drive.letter == letter) return drive.host;
  return std::nullopt;
}

// The entry of `dir` named like `name` without regard to case; the first
// in name order when several are, so the answer does not depend on the
// order the directory lists them in.
std::optional<std::string> matching_entry(const fs::path& dir, const std::string& name) {
  // A folder that cannot be opened gives no match, not a failure.
  std::error_code error;
  std::optional<std::string> best;
  for (fs::directory_iterator it(dir, error), end; !error && it != end; it.increment(error)) {
    std::string entry = it->path().filename().string();
    if (names_equal(entry, name) && (!best || entry < *best)) best = entry;
  }
  return best;
}

// How many leading components of `path` are those of `dir`, or nothing if
// `dir` does not hold `path`.
std::optional<size_t> depth_within(const fs::path& dir, const fs::path& path) {
  // Whole components are compared, so /home/ann does not hold /home/anna. The root counts as one:
  // /home/ann has depth 3.
  auto [d, p] = std::mismatch(dir.begin(), dir.end(), path.begin(), path.end());
  (void)p;
  if (d != dir.end()) return std::nullopt;
  return static_cast<size_t>(std::distance(dir.begin(), dir.end()));
}

}  // namespace

bool names_equal(std::string_view a, std::string_view b) { return core::equal_ignoring_case(a, b); }

std::vector<DriveMapping> drive_table() {
  std::vector<DriveMapping> table;
  KeyMap entries = system_profile_app(kDriveTableApp);
  for (char letter = 'A'; letter <= 'Z'; ++letter) {
    auto entry = entries.find(std::string(1, letter));
    fs::path host = entry == entries.end() ? fs::path() : fs::path(value_as_string(entry->second));
    // An empty or relative entry counts as missing: C falls back to the root, other letters stay
    // unmapped.
    if (host.is_absolute()) {
      host = host.lexically_normal();
      // "/srv/data/" ends in an empty component that depth_within could not match against
      // "/srv/data/x", so the trailing slash goes; the root keeps its own.
      if (!host.has_filename() && host != host.root_path()) host = host.parent_path();
      table.push_back({letter, host});
    } else if (letter == 'C') {
      table.push_back({letter, "/"});
    }
  }
  return table;
}

fs::path find_case_insensitive(const fs::path& path) {
  fs::path out = path.root_path();
  bool found = true;
  for (const auto& part : path.relative_path()) {
    std::error_code error;
    // symlink_status does not follow the last link, so a dangling link still counts as an exact
    // match. After the first component without a match, the disk is no longer consulted: with only
    // /home/ann present, /Home/ANN/new/X gives /home/ann/new/X.
    if (found && !fs::exists(fs::symlink_status(out / part, error))) {
      auto match = matching_entry(out, part.string());
      found = match.has_value();
      out /= found ? fs::path(*match) : part;
      continue;
    }
    out /= part;
  }
  return out;
}

DosResult<fs::path> host_path_from_os2(std::string_view name) {
  // Tested here as well so that a name without a drive fails before the profile is read.
  if (!has_drive(name)) return Failure{ERROR_INVALID_NAME};
  return host_path_from_os2(name, drive_table());
}

DosResult<fs::path> host_path_from_os2(std::string_view name, const std::vector<DriveMapping>& drives) {
  if (!has_drive(name)) return Failure{ERROR_INVALID_NAME};
  auto root = drive_directory(name[0], drives);
  if (!root) return Failure{ERROR_INVALID_DRIVE};
  // relative_part never yields a leading slash; an absolute right side would make the join discard
  // the drive's directory.
  return find_case_insensitive(*root / relative_part(name.substr(2)));
}

DosResult<fs::path> resolve_file_name(std::string_view name) {
  if (name.empty()) return Failure{ERROR_INVALID_NAME};
  if (has_drive(name)) return host_path_from_os2(name);
  std::string host(name);
  std::replace(host.begin(), host.end(), '\\', '/');
  std::error_code error;
  fs::path absolute = fs::absolute(host, error);
  if (error) return Failure{ERROR_PATH_NOT_FOUND};
  // Each ".." is folded as text before the lookup, so "link/../x" means x beside the link, not
  // beside its target.
  return find_case_insensitive(absolute.lexically_normal());
}

DosResult<std::string> os2_path_from_host(const fs::path& host) { return os2_path_from_host(host, drive_table()); }

DosResult<std::string> os2_path_from_host(const fs::path& host, const std::vector<DriveMapping>& drives) {
  std::error_code error;
  fs::path absolute = fs::absolute(host, error).lexically_normal();
  if (error) return Failure{ERROR_PATH_NOT_FOUND};
  std::optional<DriveMapping> best;
  size_t best_depth = 0;
  for (const auto& drive : drives) {
    auto depth = depth_within(drive.host, absolute);
    // With C on / and D on /srv, /srv/a has depths 1 and 2, so D wins. Strict comparison leaves
    // equal depths to the earlier drive in the table.
    if (depth && (!best || *depth > best_depth)) best = drive, best_depth = *depth;
  }
  if (!best) return Failure{ERROR_PATH_NOT_FOUND};
  // Built piece by piece: GCC 12 warns falsely about `string(1, c) + ":"`.
  std::string out;
  out += best->letter;
  out += ':';
  fs::path rest = absolute.lexically_relative(best->host);
  // The drive's own directory yields ".", which must become "D:\" and not "D:\.".
  if (rest == ".") return out += '\\';
  for (const auto& part : rest) {
    if (part.empty()) continue;  // the trailing separator of a directory name
    out += '\\';
    out += part.string();
  }
  return out;
}

std::vector<fs::path> library_path() {
  std::vector<fs::path> dirs;
  auto value = system_profile_string(kSystemApp, kLibraryPathKey);
  if (!value) return dirs;
  std::string_view rest = *value;
  while (!rest.empty()) {
    size_t end = rest.find(';');
    std::string_view entry = rest.substr(0, end);
    // Empty entries, as in "a;;b", and those that fail to resolve are skipped; the rest keep their
    // search order.
    if (!entry.empty())
      if (auto dir = resolve_file_name(entry)) dirs.push_back(*dir);
    rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end + 1);
  }
  return dirs;
}

}  // namespace os2
