// The kernel's process-wide services: the trace level, somPrintf, the
// global environment and interned ids.
#include <cstdarg>
#include <cstdio>
#include <map>
#include <memory>
#include <mutex>
#include <new>
#include <string>

#include "os2/som.h"

struct somIdImpl {
  std::string text;
};

namespace {

struct IdTable {
  std::mutex mutex;
  std::map<std::string, std::unique_ptr<somIdImpl>, std::less<>> ids;
};

IdTable& id_table() {
  static IdTable* table = new IdTable;  // ids stay valid until the process ends
  return *table;
}

Environment g_environment{};

}  // namespace

extern "C" {

int SOM_TraceLevel = 0;

int SOMLINK somPrintf(const char* format, ...) {
  if (!format) return 0;
  va_list args;
  va_start(args, format);
  int written = std::vprintf(format, args);
  va_end(args);
  return written;
}

Environment* SOMLINK somGetGlobalEnvironment(void) { return &g_environment; }

somId SOMLINK somIdFromString(const char* text) {
  if (!text) return nullptr;
  try {
    IdTable& table = id_table();
    std::lock_guard lock(table.mutex);
    auto& slot = table.ids[text];
    if (!slot) slot = std::make_unique<somIdImpl>(somIdImpl{text});
    return slot.get();
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

const char* SOMLINK somStringFromId(somId id) { return id ? id->text.c_str() : nullptr; }

}  // extern "C"
