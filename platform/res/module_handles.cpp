/*
 * Gives a null dl handle for the executable, which differs from the empty optional for an unknown
 * module.
 */
#include "res/module_handles.h"

#include "dos/module_table.h"

namespace os2::res {

std::optional<void*> dl_handle_for_module(HMODULE hmod) {
  if (hmod == NULLHANDLE) return nullptr;
  auto module = module_for(hmod);
  if (!module) return std::nullopt;
  return module->executable ? nullptr : module->library;
}

}  // namespace os2::res
