// Finding the resources linked into a module at run time. A module built
// with qv_add_resources exports its image under one well-known data symbol;
// it is looked up with dlsym on the module's dl handle, and the symbol must
// belong to that very module, so a module without resources never borrows
// those of a library it depends on.
//
// dl_handle is a handle from dlopen, or nullptr for the executable. Module
// handles (HMODULE) map onto dl handles in the Dos module code; WinLoadDlg
// and friends turn their HMODULE argument (NULLHANDLE = the executable)
// into a dl handle and call these.
//
// Nothing is cached: a lookup reads the image's small directory again, so
// a module that was freed and replaced is never read through a stale entry.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "res/image_reader.h"
#include "res/resource_types.h"
#include "res/result.h"

namespace os2::res {

// The module's image, or an error when it has none or it is damaged.
Result<ImageReader> module_image(void* dl_handle);

std::optional<std::span<const uint8_t>> find_module_resource(void* dl_handle, ResourceType type, uint16_t id);

Result<DialogTemplate> load_dialog(void* dl_handle, uint16_t id);
Result<MenuTemplate> load_menu(void* dl_handle, uint16_t id);
Result<AccelTable> load_accel_table(void* dl_handle, uint16_t id);
Result<HelpTable> load_help_table(void* dl_handle, uint16_t id);
Result<HelpSubtable> load_help_subtable(void* dl_handle, uint16_t id);
Result<PointerImage> load_pointer(void* dl_handle, uint16_t id);

}  // namespace os2::res
