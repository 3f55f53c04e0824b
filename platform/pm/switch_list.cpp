// See switch_list.h. The list holds other programs first, in the order the
// Desktop lists them, then our frames in the order they were made. Entries
// of other programs are made when first seen and keep their switch handle
// while the program lives.
#include "pm/switch_list.h"

#include <unistd.h>

#include <cstring>
#include <map>
#include <mutex>

#include "core/handle_table.h"
#include "core/handle_tags.h"
#include "desktop/desktop.h"
#include "pm/activation.h"
#include "pm/messages.h"
#include "pm/placement.h"
#include "pm/window_manager.h"

static_assert(sizeof(SWCNTRL) == 96, "SWCNTRL is 96 bytes");
static_assert(sizeof(SWENTRY) == 100, "SWENTRY is 100 bytes");
static_assert(offsetof(SWENTRY, swctl) == 4 && offsetof(SWCNTRL, szSwtitle) == 28, "SWENTRY field offsets");
static_assert(offsetof(SWBLOCK, aswentry) == 4, "SWBLOCK entries follow the 4-byte count");

namespace os2::pm {

namespace {

struct Entry {
  HWND hwnd = 0;
  std::string title;                 // ours; foreign titles come from the Desktop
  desktop::WindowId foreign_id = 0;  // 0 for ours
};

struct SwitchList {
  std::mutex mutex;
  HandleTable<Entry> entries{handle_tag::switch_entry};
  std::vector<HSWITCH> ours;                         // creation order
  std::map<desktop::WindowId, HSWITCH> foreign;      // by desktop id
};

SwitchList& list() {
  static SwitchList* const the_list = new SwitchList();
  return *the_list;
}

// Brings the foreign entries in line with the Desktop and returns every
// handle in list order.
std::vector<HSWITCH> current_handles() {
  auto programs = desktop::desktop().foreign_programs();
  wm().prune_foreign();
  auto& l = list();
  std::lock_guard lock(l.mutex);
  std::map<desktop::WindowId, HSWITCH> live;
  std::vector<HSWITCH> out;
  for (const auto& p : programs) {
    HSWITCH h;
    if (auto it = l.foreign.find(p.id); it != l.foreign.end()) {
      h = it->second;
    } else {
      h = l.entries.add(std::make_shared<Entry>(Entry{wm().foreign_hwnd(p.id), {}, p.id}));
    }
    live[p.id] = h;
    out.push_back(h);
  }
  for (auto& [id, h] : l.foreign)
    if (!live.count(id)) l.entries.remove(h);
  l.foreign = std::move(live);
  out.insert(out.end(), l.ours.begin(), l.ours.end());
  return out;
}

bool fill_control(HSWITCH hswitch, SWCNTRL& out) {
  auto entry = list().entries.get(hswitch);
  if (!entry) return false;
  out = SWCNTRL{};
  out.hwnd = entry->hwnd;
  out.uchVisibility = SWL_VISIBLE;
  out.fbJump = SWL_JUMPABLE;
  std::string title = entry->title;
  if (entry->foreign_id) {
    auto program = desktop::desktop().foreign_program(entry->foreign_id);
    if (!program) return false;
    title = program->title;
    out.idProcess = program->pid;
    if (!program->visible) out.uchVisibility = SWL_INVISIBLE;
  } else {
    out.idProcess = static_cast<PID>(getpid());
    if (!WinIsWindowVisible(entry->hwnd)) out.uchVisibility = SWL_INVISIBLE;
  }
  std::strncpy(out.szSwtitle, title.c_str(), MAXNAMEL);
  out.szSwtitle[MAXNAMEL] = '\0';
  return true;
}

}  // namespace

HSWITCH add_switch_entry(HWND frame, const std::string& title) {
  auto& l = list();
  std::lock_guard lock(l.mutex);
  HSWITCH h = l.entries.add(std::make_shared<Entry>(Entry{frame, title, 0}));
  l.ours.push_back(h);
  return h;
}

void remove_switch_entry(HSWITCH hswitch) {
  auto& l = list();
  std::lock_guard lock(l.mutex);
  l.entries.remove(hswitch);
  std::erase(l.ours, hswitch);
}

void set_switch_title(HSWITCH hswitch, const std::string& title) {
  auto& l = list();
  std::lock_guard lock(l.mutex);
  if (auto entry = l.entries.get(hswitch); entry && !entry->foreign_id) entry->title = title;
}

}  // namespace os2::pm

extern "C" {

ULONG APIENTRY WinQuerySwitchList(HAB, PSWBLOCK pswblk, ULONG usDataLength) {
  return os2::pm::guarded(ULONG{0}, [&]() -> ULONG {
    using namespace os2::pm;
    auto handles = current_handles();
    if (!pswblk) return static_cast<ULONG>(handles.size());
    if (usDataLength < sizeof(ULONG)) return fail(PMERR_INVALID_PARAMETER, ULONG{0});
    // Write only whole entries that fit the given length.
    size_t room = (usDataLength - sizeof(ULONG)) / sizeof(SWENTRY);
    ULONG written = 0;
    for (HSWITCH h : handles) {
      if (written == room) break;
      SWENTRY entry{};
      entry.hswitch = h;
      if (!fill_control(h, entry.swctl)) continue;
      std::memcpy(reinterpret_cast<BYTE*>(pswblk) + sizeof(ULONG) + written * sizeof(SWENTRY), &entry, sizeof entry);
      ++written;
    }
    std::memcpy(pswblk, &written, sizeof written);
    return written;
  });
}

ULONG APIENTRY WinQuerySwitchEntry(HSWITCH hswitch, PSWCNTRL pswctl) {
  using namespace os2::pm;
  current_handles();
  if (!pswctl) return PMERR_INVALID_PARAMETER;
  return fill_control(hswitch, *pswctl) ? 0 : PMERR_INVALID_HSWITCH;
}

HSWITCH APIENTRY WinQuerySwitchHandle(HWND hwnd, PID pid) {
  using namespace os2::pm;
  for (HSWITCH h : current_handles()) {
    SWCNTRL ctl;
    if (!fill_control(h, ctl)) continue;
    if (hwnd ? ctl.hwnd == hwnd : ctl.idProcess == pid) return h;
  }
  return fail(PMERR_INVALID_HSWITCH, HSWITCH{0});
}

ULONG APIENTRY WinSwitchToProgram(HSWITCH hswitch) {
  using namespace os2::pm;
  current_handles();
  SWCNTRL ctl;
  if (!fill_control(hswitch, ctl)) return fail(PMERR_INVALID_HSWITCH, ULONG{PMERR_INVALID_HSWITCH});
  // Activating another program's frame restores it when minimized (the
  // Desktop does that); our own frames are restored here.
  SWP swp{};
  if (WinQueryWindowPos(ctl.hwnd, &swp) && (swp.fl & SWP_MINIMIZE) && wm().find_ours(ctl.hwnd))
    set_window_pos(ctl.hwnd, 0, 0, 0, 0, 0, SWP_RESTORE);
  return set_active_window(ctl.hwnd) ? 0 : PMERR_INVALID_HWND;
}

}  // extern "C"
