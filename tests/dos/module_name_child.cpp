// module_name_child MODULE: prints its own module name, as DosQueryModuleName
// gives it, on the first line, and on the second the result of loading
// MODULE by its bare name.
#include <cstdio>

#include "os2.h"

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  PTIB tib = nullptr;
  PPIB pib = nullptr;
  char name[1024] = {};
  if (DosGetInfoBlocks(&tib, &pib) != NO_ERROR || DosQueryModuleName(pib->pib_hmte, sizeof name, name) != NO_ERROR)
    return 3;
  HMODULE module = NULLHANDLE;
  APIRET loaded = DosLoadModule(nullptr, 0, argv[1], &module);
  std::printf("%s\n%u\n", name, static_cast<unsigned>(loaded));
  return 0;
}
