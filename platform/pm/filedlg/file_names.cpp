// See file_names.h.
#include "pm/filedlg/file_names.h"

#include <cctype>
#include <filesystem>
#include <system_error>

#include "dos/paths.h"
#include "os2/dos.h"

namespace os2::pm::filedlg {

namespace fs = std::filesystem;

namespace {

// Resolves names typed by the user or passed by the caller into fully qualified OS/2 names, and
// works out where the dialog opens. qualify_name is the core: it builds a full name from a base
// folder, then converts it to a host path and back. split_filter and start_point build on it, with
// is_folder checking that a place exists before start_point opens there.
bool is_separator(char c) { return c == '\\' || c == '/'; }

bool has_drive(std::string_view name) {
  return name.size() >= 2 && name[1] == ':' && std::isalpha(static_cast<unsigned char>(name[0]));
}

// "C:\a\b" -> ("C:\a", "b"); "C:\b" -> ("C:\", "b").
std::pair<std::string, std::string> split_last(const std::string& name) {
  size_t cut = name.find_last_of("\\/");
  if (cut == std::string::npos) return {"", name};
  std::string folder = name.substr(0, cut);
  if (folder.size() == 2 && folder[1] == ':') folder += '\\';
  return {folder, name.substr(cut + 1)};
}

}  // namespace

std::string join_name(std::string_view folder, std::string_view name) {
  std::string out(folder);
  if (!out.empty() && !is_separator(out.back())) out += '\\';
  out += name;
  return out;
}

DosResult<std::string> qualify_name(std::string_view folder, std::string_view name) {
  // Also makes name[0] below valid.
  if (name.empty()) return Failure{ERROR_INVALID_NAME};
  // Seen from "C:\docs", "\a" becomes "C:\a" by way of the folder's first two characters, while
  // "a" becomes "C:\docs\a". The folder must therefore start with a drive.
  std::string full;
  if (has_drive(name))
    full = name;
  else if (is_separator(name[0]))
    full = std::string(folder.substr(0, 2)) + std::string(name);
  else
    full = join_name(folder, name);
  auto host = host_path_from_os2(full);
  if (!host) return Failure{host.error()};
  return os2_path_from_host(*host);
}

bool is_folder(std::string_view os2_name) {
  auto host = host_path_from_os2(os2_name);
  std::error_code error;
  // The error_code overload makes a path that cannot be examined read as no folder instead of
  // throwing.
  return host && fs::is_directory(*host, error);
}

std::string current_folder() {
  std::error_code error;
  fs::path here = fs::current_path(error);
  if (!error)
    if (auto name = os2_path_from_host(here)) return *name;
  // Reached when the current directory cannot be read or has no OS/2 name; "C:\" remains if the
  // drive table is empty.
  auto drives = drive_table();
  std::string root = "C:\\";
  if (!drives.empty()) root[0] = drives.front().letter;
  return root;
}

bool has_wildcards(std::string_view name) { return name.find_first_of("*?") != std::string_view::npos; }

DosResult<FileFilter> split_filter(std::string_view folder, std::string_view name) {
  size_t cut = name.find_last_of("\\/");
  if (cut == std::string_view::npos) return FileFilter{std::string(folder), std::string(name)};
  std::string pattern(name.substr(cut + 1));
  std::string part(name.substr(0, cut));
  // For "\*.txt" the part before the cut is empty and becomes "\", which qualify_name resolves to
  // the root of the folder's drive.
  if (part.empty() || (part.size() == 2 && part[1] == ':')) part += '\\';  // a drive's root
  auto where = qualify_name(folder, part);
  if (!where) return Failure{where.error()};
  return FileFilter{*where, pattern};
}

StartPoint start_point(std::string_view full_file) {
  std::string here = current_folder();
  if (full_file.empty()) return {here, "", ""};
  if (has_wildcards(full_file)) {
    auto filter = split_filter(here, full_file);
    // The pattern is used twice, as the name field's text and as the list's filter.
    if (filter && is_folder(filter->folder)) return {filter->folder, filter->pattern, filter->pattern};
    return {here, "", ""};
  }
  auto full = qualify_name(here, full_file);
  // A name that cannot be resolved stays in the field as given, for the user to correct.
  if (!full) return {here, std::string(full_file), ""};
  if (is_folder(*full)) return {*full, "", ""};
  auto [folder, name] = split_last(*full);
  // If the parent folder does not exist, only the last component is kept and offered in the
  // current folder.
  if (!is_folder(folder)) return {here, name, ""};
  return {folder, name, ""};
}

}  // namespace os2::pm::filedlg
