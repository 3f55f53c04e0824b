// Class registrations and replacements as the system profile keeps them.
// TOLVANE and other tools change them through WinRegisterObjectClass and
// friends; the shell host reads them once at start, so a change takes
// effect when the host restarts.
//
// Layout: application "PM_Objects:Classes", key = class name, value = the
// module name as registered (a bare name or an OS/2 path, NUL-terminated);
// application "PM_Objects:Replacements", key = the replaced class, value =
// the class that replaces it. Class names are case-sensitive, as SOM's are.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace os2::wps {

struct ClassRegistration {
  std::string class_name;
  std::string module;
};

struct ClassReplacement {
  std::string old_class;
  std::string new_class;
};

enum class ReplaceMode { Replace, Undo };

// Why a registration call was refused; None on success.
enum class RegistryError { None, InvalidName, BuiltIn, UnknownClass, AlreadyInState, InUse, ProfileFailed };

bool is_builtin_class(const std::string& name);

RegistryError register_class(const std::string& class_name, const std::string& module);
RegistryError deregister_class(const std::string& class_name);
RegistryError replace_class(const std::string& old_class, const std::string& new_class, ReplaceMode mode);

std::vector<ClassRegistration> registered_classes();
std::vector<ClassReplacement> class_replacements();
std::optional<std::string> replacement_of(const std::string& class_name);

}  // namespace os2::wps
