// WinRegisterObjectClass, WinDeregisterObjectClass, WinReplaceObjectClass:
// thin entry points over the registration store (class_registry.h).
#include "core/last_error.h"
#include "os2/win.h"
#include "os2/wps.h"
#include "wps/class_registry.h"

using os2::wps::RegistryError;

namespace {

// Turns C calls into registry calls, and the registry's results into a BOOL plus a last-error
// code. Each entry point checks its pointers, then hands a lambda to guarded, which runs it,
// catches what it throws and reports a failure through error_code. A call that succeeds does not
// reset the last error here.
ULONG error_code(RegistryError error) {
  switch (error) {
    case RegistryError::None: return 0;
    case RegistryError::InvalidName: return PMERR_INVALID_PARAMETER;
    case RegistryError::BuiltIn: return WPERR_PROTECTED_CLASS;
    case RegistryError::UnknownClass: return WPERR_INVALID_CLASS;
    case RegistryError::AlreadyInState: return WPERR_ALREADY_IN_STATE;
    case RegistryError::InUse: return WPERR_CLASS_IN_USE;
    case RegistryError::ProfileFailed: return WPERR_INI_FILE_WRITE;
  }
  // Reached only by a value outside the cases above. With no default case, a compiler can warn
  // about an enumerator left out.
  return WPERR_INVALID_CLASS;
}

// Runs one registry call behind the C boundary: nothing escapes it.
template <typename Call>
BOOL guarded(Call call) {
  RegistryError error;
  try {
    error = call();
  } catch (...) {
    // Whatever was thrown, the caller sees WPERR_INI_FILE_WRITE, even when the cause was a failed
    // allocation.
    error = RegistryError::ProfileFailed;
  }
  if (error != RegistryError::None) os2::set_last_error(error_code(error));
  return error == RegistryError::None ? TRUE : FALSE;
}

}  // namespace

extern "C" BOOL APIENTRY WinRegisterObjectClass(PCSZ pszClassName, PCSZ pszModName) {
  // Null goes through guarded too, so it sets PMERR_INVALID_PARAMETER just as an InvalidName from
  // the registry does.
  if (!pszClassName || !pszModName) return guarded([] { return RegistryError::InvalidName; });
  return guarded([&] { return os2::wps::register_class(pszClassName, pszModName); });
}

extern "C" BOOL APIENTRY WinDeregisterObjectClass(PCSZ pszClassName) {
  if (!pszClassName) return guarded([] { return RegistryError::InvalidName; });
  return guarded([&] { return os2::wps::deregister_class(pszClassName); });
}

extern "C" BOOL APIENTRY WinReplaceObjectClass(PCSZ pszOldClassName, PCSZ pszNewClassName, BOOL fReplace) {
  if (!pszOldClassName || !pszNewClassName) return guarded([] { return RegistryError::InvalidName; });
  // Any nonzero fReplace selects Replace, not only TRUE.
  auto mode = fReplace ? os2::wps::ReplaceMode::Replace : os2::wps::ReplaceMode::Undo;
  return guarded([&] { return os2::wps::replace_class(pszOldClassName, pszNewClassName, mode); });
}
