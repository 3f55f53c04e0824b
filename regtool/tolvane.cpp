// TOLVANE: registers VINTREL's agent class with the Workplace Shell and
// makes it the replacement of WPObject (command i), or undoes both
// (command u). The change takes effect when the shell host next starts.
// Messages go to standard output; the exit status is always 1.
#include <stdio.h>
#include <string.h>

#include "os2.h"

namespace {

constexpr size_t kModuleNameSize = 520;

const char kUsage[] = "use i for install and u for uninstall followed by an optional path";
const char kWarning[] = "Warning: the class will register successfully\neven if the WPS doesn't find the DLL.\n\n";
const char kRestart[] = "Please reboot or restart the Workplace Shell.\n";
const char kTooLong[] = "The path is too long: the module name must fit in %u bytes.\n";

const char kAgentClass[] = "WPSAgentRyx";
const char kReplacedClass[] = "WPObject";
const char kModule[] = "vintrel";

// The module name: the path, one "\", then vintrel; without a path the bare
// name, which the library search finds. FALSE when it would not fit.
BOOL BuildModuleName(const char* path, char* name) {
  memset(name, 0, kModuleNameSize);
  if (!path) {
    strcpy(name, kModule);
    return TRUE;
  }
  size_t length = strlen(path);
  bool needs_separator = length == 0 || path[length - 1] != '\\';
  if (length + (needs_separator ? 1 : 0) + strlen(kModule) + 1 > kModuleNameSize) return FALSE;
  strcpy(name, path);
  if (needs_separator) strcat(name, "\\");
  strcat(name, kModule);
  return TRUE;
}

void RegisterAgentClass(const char* module) {
  if (WinRegisterObjectClass(kAgentClass, module) && WinReplaceObjectClass(kReplacedClass, kAgentClass, TRUE)) {
    printf("%s successfully registered and %s successfully subclassed.\n", kAgentClass, kReplacedClass);
    fputs(kRestart, stdout);
    return;
  }
  // Names the replaced class also when the registration was what failed.
  printf("%s NOT successfully subclassed.\n", kReplacedClass);
}

void UnregisterAgentClass() {
  if (WinReplaceObjectClass(kReplacedClass, kAgentClass, FALSE) && WinDeregisterObjectClass(kAgentClass)) {
    printf("%s successfully unregistered.\n", kAgentClass);
    fputs(kRestart, stdout);
    return;
  }
  printf("%s NOT successfully unregistered.\n", kAgentClass);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    fputs(kUsage, stdout);
    return 1;
  }
  // Only the install registers the module name: a path too long for it is
  // refused there, rather than registering a cut name. Every other command
  // word runs as if no path were given.
  char command = argv[1][0];
  char module[kModuleNameSize];
  if (!BuildModuleName(argc > 2 ? argv[2] : NULL, module) && command == 'i') {
    printf(kTooLong, static_cast<unsigned>(kModuleNameSize));
    return 1;
  }
  fputs(kWarning, stdout);
  switch (command) {
    case 'i': RegisterAgentClass(module); break;
    case 'u': UnregisterAgentClass(); break;
    default: fputs(kUsage, stdout); break;
  }
  return 1;
}
