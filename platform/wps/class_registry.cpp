// The registration store; see class_registry.h.
#include "wps/class_registry.h"

#include <array>

#include "wps/system_profile.h"
#include "core/text_fold.h"

namespace os2::wps {

namespace {

constexpr const char* kClassesApp = "PM_Objects:Classes";
constexpr const char* kReplacementsApp = "PM_Objects:Replacements";

// These count as known without a profile entry: they cannot be registered or deregistered, but
// they can be replaced.
constexpr std::array<const char*, 5> kBuiltinClasses = {"WPObject", "WPFileSystem", "WPDataFile", "WPFolder",
                                                        "WPShadow"};

// A class name is an identifier: SOM builds exported names from it.
bool valid_class_name(const std::string& name) {
  // Only ASCII letters, digits and underscores pass, and a digit may not come first: "My_Folder2"
  // is valid, "2Folder" is not.
  if (name.empty() || name.size() > 255) return false;
  for (char c : name)
    if (!(c == '_' || (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))) return false;
  return !(name[0] >= '0' && name[0] <= '9');
}

bool known_class(const std::string& name) {
  return is_builtin_class(name) || system_profile::read(kClassesApp, name).has_value();
}

// Looks at both sides, so a class is in use whether it is replaced or does the replacing.
bool used_by_replacement(const std::string& name) {
  for (const auto& r : class_replacements())
    if (r.old_class == name || r.new_class == name) return true;
  return false;
}

RegistryError stored(bool ok) { return ok ? RegistryError::None : RegistryError::ProfileFailed; }

}  // namespace

bool is_builtin_class(const std::string& name) {
  for (const char* builtin : kBuiltinClasses)
    if (name == builtin) return true;
  return false;
}

RegistryError register_class(const std::string& class_name, const std::string& module) {
  // The module is kept as a NUL-terminated value, so a NUL inside it is refused.
  if (!valid_class_name(class_name) || module.empty() || module.find('\0') != std::string::npos)
    return RegistryError::InvalidName;
  if (is_builtin_class(class_name)) return RegistryError::BuiltIn;
  // The same class from another module is a move, and is taken.
  auto current = system_profile::read(kClassesApp, class_name);
  // Module names are compared without case, so registering "MYDLL" over "mydll" writes nothing and
  // reports AlreadyInState.
  if (current && core::equal_ignoring_case(*current, module)) return RegistryError::AlreadyInState;
  return stored(system_profile::write(kClassesApp, class_name, module));
}

RegistryError deregister_class(const std::string& class_name) {
  if (!valid_class_name(class_name)) return RegistryError::InvalidName;
  if (is_builtin_class(class_name)) return RegistryError::BuiltIn;
  if (!system_profile::read(kClassesApp, class_name)) return RegistryError::UnknownClass;
  // A replacement naming a class that no longer exists would leave the
  // shell unable to build it: undo the replacement first.
  if (used_by_replacement(class_name)) return RegistryError::InUse;
  return stored(system_profile::erase(kClassesApp, class_name));
}

RegistryError replace_class(const std::string& old_class, const std::string& new_class, ReplaceMode mode) {
  if (!valid_class_name(old_class) || !valid_class_name(new_class) || old_class == new_class)
    return RegistryError::InvalidName;
  auto current = replacement_of(old_class);
  // Undo comes before the known_class() checks, so a replacement can be taken back even when one
  // of its classes is no longer registered.
  if (mode == ReplaceMode::Undo) {
    // The pair must match what is stored; with no replacement at all, current is empty, differs
    // from new_class and ends here too.
    if (current != new_class) return RegistryError::AlreadyInState;
    return stored(system_profile::erase(kReplacementsApp, old_class));
  }
  if (!known_class(old_class) || !known_class(new_class)) return RegistryError::UnknownClass;
  // The order matters for the answer: with A replaced by B, asking for B again gives
  // AlreadyInState, while asking for C gives InUse until the first is undone.
  if (current == new_class) return RegistryError::AlreadyInState;
  if (current) return RegistryError::InUse;  // one replacement per class
  return stored(system_profile::write(kReplacementsApp, old_class, new_class));
}

std::vector<ClassRegistration> registered_classes() {
  std::vector<ClassRegistration> out;
  // Keys and values are read separately, so a key whose value can't be read is left out of the
  // list.
  for (auto& name : system_profile::keys(kClassesApp))
    if (auto module = system_profile::read(kClassesApp, name)) out.push_back({name, *module});
  return out;
}

std::vector<ClassReplacement> class_replacements() {
  std::vector<ClassReplacement> out;
  for (auto& name : system_profile::keys(kReplacementsApp))
    if (auto by = system_profile::read(kReplacementsApp, name)) out.push_back({name, *by});
  return out;
}

std::optional<std::string> replacement_of(const std::string& class_name) {
  // Gives one step only: with A replaced by B and B by C, the answer for A is B.
  return system_profile::read(kReplacementsApp, class_name);
}

}  // namespace os2::wps
