// Loading registered class libraries; see class_loader.h.
#include "class_loader.h"

#include <cstdio>
#include <string>

#include "os2/dos.h"
#include "wps/class_registry.h"
#include "wps/shell_classes.h"

namespace os2::wps {

namespace {

using NewClassProc = SOMClass* (*)(LONG, LONG);

// Loads the module, finds the export and builds the class in turn. The first step to fail prints
// its own message and returns false, so the log shows where a class stopped.
bool build_registered(const ClassRegistration& registration) {
  char failed_name[260] = {};
  HMODULE module = NULLHANDLE;
  APIRET rc = DosLoadModule(failed_name, sizeof failed_name, registration.module.c_str(), &module);
  if (rc != NO_ERROR) {
    std::fprintf(stderr, "wpshost: class %s: cannot load module %s (error %u)\n", registration.class_name.c_str(),
                 registration.module.c_str(), static_cast<unsigned>(rc));
    return false;
  }
  // A class registered as Foo is looked up as FooNewClass. Ordinal 0 in the call below makes
  // DosQueryProcAddr search by this name.
  std::string export_name = registration.class_name + "NewClass";
  PFN proc = nullptr;
  if (DosQueryProcAddr(module, 0, export_name.c_str(), &proc) != NO_ERROR || !proc) {
    std::fprintf(stderr, "wpshost: class %s: module %s has no %s\n", registration.class_name.c_str(),
                 registration.module.c_str(), export_name.c_str());
    return false;
  }
  // The module stays loaded for the life of the host: its class lives on.
  if (!reinterpret_cast<NewClassProc>(reinterpret_cast<void*>(proc))(0, 0)) {
    std::fprintf(stderr, "wpshost: class %s could not be built\n", registration.class_name.c_str());
    return false;
  }
  return true;
}

}  // namespace

// The result of each build is ignored, so one failure does not stop the loop. Replacements come
// after all the builds, so they can name a class just built, and the old ones are cleared first so
// that none outlives its entry.
void load_registered_classes() {
  for (const auto& registration : registered_classes()) build_registered(registration);
  clear_class_replacements();
  for (const auto& replacement : class_replacements())
    if (!set_class_replacement(replacement.old_class, replacement.new_class))
      std::fprintf(stderr, "wpshost: %s cannot replace %s\n", replacement.new_class.c_str(),
                   replacement.old_class.c_str());
}

}  // namespace os2::wps
