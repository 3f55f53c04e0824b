// wpstestclass: a class library for the host tests. WPSTestRyx derives from
// WPObject and adds nothing; its class-init function leaves a file named
// classinit-<pid> in the system directory, so a test sees that the shell
// host built the class when it started.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "os2.h"

namespace {

struct {
  SOMClass* classObject;
} WPSTestRyxClassData;
somCClassDataStructure WPSTestRyxCClassData;

void SOMLINK test_class_init(SOMClass*) {
  const char* system = std::getenv("OS2_SYSTEM");
  if (!system) return;
  std::string marker = std::string(system) + "/classinit-" + std::to_string(::getpid());
  if (FILE* file = std::fopen(marker.c_str(), "w")) std::fclose(file);
}

const somParentClass kParents[] = {{"WPObject", 1, 2}};

somStaticClassInfo g_info = {
    SOM_SCI_LAYOUT_VERSION, "WPSTestRyx", 1, 2, 0, 0, 1, kParents, 0, 0, nullptr, 0, nullptr, nullptr,
    test_class_init, -1, nullptr, reinterpret_cast<somClassDataStructure*>(&WPSTestRyxClassData),
    &WPSTestRyxCClassData};

}  // namespace

extern "C" __attribute__((visibility("default"))) SOMClass* SOMLINK WPSTestRyxNewClass(LONG major, LONG minor) {
  if (!WPObjectNewClass(1, 2)) return nullptr;
  return somBuildClass(1, &g_info, major, minor);
}
