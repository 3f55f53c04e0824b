// The bridge from the PM calls' module handles to the resource lookup:
// WinLoadDlg(..., hmod, id) and friends turn hmod into the dl handle that
// module_resources.h takes. NULLHANDLE stands for the executable.
#pragma once

#include <optional>

#include "os2/base.h"

namespace os2::res {

// Nothing when hmod is no module of this process.
std::optional<void*> dl_handle_for_module(HMODULE hmod);

}  // namespace os2::res
