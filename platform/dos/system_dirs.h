// Where the layer keeps its state. The system directory holds what persists
// (the system and user profiles, the object-handle table, the desktop
// folder); the runtime directory holds what lives only while processes run
// (queue endpoints, the shared-memory registry). Both are read from the
// environment on every call, so a test can point each case elsewhere.
#pragma once

#include <filesystem>
#include <system_error>

namespace os2 {

// $OS2_SYSTEM, else $XDG_DATA_HOME/os2, else ~/.local/share/os2. Created on
// demand (a failure to create it is left to the first file operation).
std::filesystem::path system_directory();

// $XDG_RUNTIME_DIR/os2, else /tmp/os2-<uid>. Created with mode 0700 on
// demand. Throws std::filesystem::filesystem_error when the folder cannot be
// made, is not a directory, belongs to another user or is open to others:
// endpoints in such a folder could be swapped or read by someone else.
std::filesystem::path runtime_directory();
// The same without throwing: returns an empty path and sets `error`.
std::filesystem::path runtime_directory(std::error_code& error);

}  // namespace os2
