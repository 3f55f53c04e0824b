// OS/2 names of the shell's objects and the host paths behind them, through
// the layer's drive table.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "dos/paths.h"

namespace os2::wps {

// The host path of a fully qualified OS/2 name ("C:\home\ann"); none for a
// name without a drive or on a drive the table does not map. The host file
// need not exist; a component whose case differs is found as the layer's
// path lookup finds it.
std::optional<std::filesystem::path> host_path_of(std::string_view os2_name);

// The fully qualified OS/2 name of a host path; none when no drive maps it.
std::optional<std::string> os2_name_of(const std::filesystem::path& host_path);

// Both through a drive table the caller keeps (see drive_watch.h).
std::optional<std::filesystem::path> host_path_of(std::string_view os2_name, const std::vector<DriveMapping>& drives);
std::optional<std::string> os2_name_of(const std::filesystem::path& host_path, const std::vector<DriveMapping>& drives);

}  // namespace os2::wps
