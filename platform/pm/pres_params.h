// Presentation parameters: bytes per (window, id), inherited from the
// parent chain unless QPF_NOINHERIT.
#pragma once

#include <optional>
#include <vector>

#include "os2/win.h"

namespace os2::pm {

void apply_create_pres_params(HWND hwnd, const PRESPARAMS* params);
// The value the window sees for `id` (its own, else inherited).
std::optional<std::vector<BYTE>> find_pres_param(HWND hwnd, ULONG id, bool inherit);

}  // namespace os2::pm
