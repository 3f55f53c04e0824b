// Application handles and WINHSWITCHFROMHAPP; see app_switch.h. A program
// is found in the switch list by the process id of its windows: the
// started process's own, or that of a process it started in turn (a
// launcher that hands the file to the real application). Parent ids come
// from /proc.
#include "pm/app_switch.h"

#include <stdio.h>
#include <string.h>
#include <unistd.h>

#include <vector>

#include "core/handle_table.h"
#include "core/handle_tags.h"
#include "os2/win.h"
#include "pm/messages.h"

namespace os2::pm {

namespace {

struct Application {
  uint32_t pid = 0;  // the process the launcher started
};

HandleTable<Application>& applications() {
  static auto* const table = new HandleTable<Application>(handle_tag::application);
  return *table;
}

// The parent of a process; 0 when it is gone or cannot be read.
uint32_t parent_of(uint32_t pid) {
  char path[48];
  snprintf(path, sizeof path, "/proc/%u/stat", pid);
  FILE* file = fopen(path, "r");
  if (!file) return 0;
  char text[512];
  size_t length = fread(text, 1, sizeof text - 1, file);
  fclose(file);
  text[length] = '\0';
  // "pid (name) state ppid ...": the name may hold spaces and brackets, so
  // the fields start after its last closing bracket.
  const char* end = strrchr(text, ')');
  char state = 0;
  unsigned parent = 0;
  if (!end || sscanf(end + 1, " %c %u", &state, &parent) != 2) return 0;
  return parent;
}

// Whether `pid` is `program` or a process it started, at any depth. The
// walk stops at this process: whatever we started descends from us, so
// nothing above us is a program of ours.
bool started_by(uint32_t pid, uint32_t program) {
  const uint32_t self = static_cast<uint32_t>(getpid());
  constexpr int kMaxDepth = 64;  // a bound in case /proc changes under the walk
  for (int depth = 0; pid > 1 && pid != self && depth < kMaxDepth; ++depth) {
    if (pid == program) return true;
    pid = parent_of(pid);
  }
  return false;
}

HSWITCH switch_entry_of(uint32_t program) {
  ULONG count = WinQuerySwitchList(0, nullptr, 0);
  std::vector<SWENTRY> entries(count + 1);
  std::vector<BYTE> buffer(sizeof(ULONG) + entries.size() * sizeof(SWENTRY));
  count = WinQuerySwitchList(0, reinterpret_cast<PSWBLOCK>(buffer.data()), static_cast<ULONG>(buffer.size()));
  memcpy(entries.data(), buffer.data() + sizeof(ULONG), count * sizeof(SWENTRY));
  for (ULONG i = 0; i < count; ++i)
    if (started_by(entries[i].swctl.idProcess, program)) return entries[i].hswitch;
  return 0;
}

}  // namespace

HAPP add_application(uint32_t pid) { return applications().add(std::make_shared<Application>(Application{pid})); }

void remove_application(HAPP happ) { applications().remove(happ); }

bool is_application(LHANDLE handle) { return applications().get(handle) != nullptr; }

uint32_t application_pid(HAPP happ) {
  auto application = applications().get(happ);
  return application ? application->pid : 0;
}

}  // namespace os2::pm

extern "C" HSWITCH APIENTRY WINHSWITCHFROMHAPP(HAPP happ) {
  using namespace os2::pm;
  return guarded(HSWITCH{0}, [&]() -> HSWITCH {
    auto application = applications().get(happ);
    if (!application) return fail(PMERR_INVALID_PARAMETER, HSWITCH{0});
    // No window yet (or any more): no entry.
    return switch_entry_of(application->pid);
  });
}
