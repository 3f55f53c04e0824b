// See switch_list.h. The list holds other programs first, in the order the
// Desktop listed them, then our frames in the order they were made. PM
// keeps the entries of other programs itself: they are loaded once from
// the Desktop and then changed by its ProgramChanged events, so a query
// copies what is here. An entry keeps its switch handle while the program's
// window lives.
#include "pm/switch_list.h"

#include <unistd.h>

#include <cstring>
#include <mutex>

#include "core/handle_table.h"
#include "core/handle_tags.h"
#include "core/listing_order.h"
#include "desktop/desktop.h"
#include "pm/activation.h"
#include "pm/desktop_input.h"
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
  desktop::WindowId foreign_id = 0;  // 0 for ours
  SWENTRY sw{};                      // as the last query gives it
};
using EntryPtr = std::shared_ptr<Entry>;

struct SwitchList {
  std::mutex mutex;  // guards everything below and every Entry's fields
  HandleTable<Entry> entries{handle_tag::switch_entry};
  ListingOrder<desktop::WindowId, EntryPtr> foreign;  // the Desktop's listing order
  std::vector<EntryPtr> ours;  // creation order
  bool loaded = false;         // foreign entries read from the Desktop once
};

SwitchList& list() {
  static SwitchList* const the_list = new SwitchList();
  return *the_list;
}

void set_title(SWCNTRL& ctl, const std::string& title) {
  std::strncpy(ctl.szSwtitle, title.c_str(), MAXNAMEL);
  ctl.szSwtitle[MAXNAMEL] = '\0';
}

// Brings the entry of another program in line with what the Desktop says
// of it now. Call with the list locked.
void update_foreign(Entry& e, const desktop::ForeignProgram& p) {
  SWCNTRL& ctl = e.sw.swctl;
  ctl.idProcess = p.pid;
  ctl.uchVisibility = p.visible ? SWL_VISIBLE : SWL_INVISIBLE;
  set_title(ctl, p.title);
}

// Adds or updates the entry of a program the Desktop lists; `hwnd` is its
// foreign window. Call with the list locked.
void put_foreign(SwitchList& l, const desktop::ForeignProgram& p, HWND hwnd) {
  if (EntryPtr* known = l.foreign.find(p.id)) {
    update_foreign(**known, p);
    return;
  }
  auto e = std::make_shared<Entry>();
  e->foreign_id = p.id;
  e->sw.swctl.hwnd = hwnd;
  e->sw.swctl.fbJump = SWL_JUMPABLE;
  update_foreign(*e, p);
  e->sw.hswitch = l.entries.add(e);
  l.foreign.add(p.id, std::move(e));
}

void drop_foreign(SwitchList& l, desktop::WindowId id) {
  EntryPtr* known = l.foreign.find(id);
  if (!known) return;
  l.entries.remove((*known)->sw.hswitch);
  l.foreign.remove(id);
}

// Reads every program the Desktop lists, the first time.
void load_once(SwitchList& l) {
  {
    std::lock_guard lock(l.mutex);
    if (l.loaded) return;
  }
  auto programs = desktop::desktop().foreign_programs();
  std::vector<HWND> hwnds;
  for (const auto& p : programs) hwnds.push_back(wm().foreign_hwnd(p.id));
  std::lock_guard lock(l.mutex);
  for (size_t i = 0; i < programs.size(); ++i) put_foreign(l, programs[i], hwnds[i]);
  l.loaded = true;
}

// One program the Desktop told of: its entry follows what the Desktop says
// of it now, or goes with it.
void program_changed(SwitchList& l, desktop::WindowId id) {
  auto program = desktop::desktop().foreign_program(id);
  HWND hwnd = program ? wm().foreign_hwnd(id) : 0;
  {
    std::lock_guard lock(l.mutex);
    if (program && hwnd) {
      put_foreign(l, *program, hwnd);
      return;
    }
    drop_foreign(l, id);
  }
  wm().forget_foreign(id);
}

// Every change the Desktop reported before the call is in the list after it.
void bring_up_to_date() { take_desktop_events(); }

// Our frames' visibility is read when asked; the rest was kept.
SWENTRY our_entry(SWENTRY sw) {
  sw.swctl.uchVisibility = WinIsWindowVisible(sw.swctl.hwnd) ? SWL_VISIBLE : SWL_INVISIBLE;
  return sw;
}

// Every entry in list order.
std::vector<SWENTRY> snapshot() {
  bring_up_to_date();
  std::vector<SWENTRY> out;
  size_t first_ours;
  {
    auto& l = list();
    std::lock_guard lock(l.mutex);
    out.reserve(l.foreign.size() + l.ours.size());
    for (const auto& [id, e] : l.foreign) out.push_back(e->sw);
    first_ours = out.size();
    for (const auto& e : l.ours) out.push_back(e->sw);
  }
  // Outside the list's lock: visibility takes the window lock.
  for (size_t i = first_ours; i < out.size(); ++i) out[i] = our_entry(out[i]);
  return out;
}

std::optional<SWENTRY> find_entry(HSWITCH hswitch) {
  bring_up_to_date();
  auto& l = list();
  auto entry = l.entries.get(hswitch);
  if (!entry) return std::nullopt;
  SWENTRY sw;
  bool ours;
  {
    std::lock_guard lock(l.mutex);
    sw = entry->sw;
    ours = !entry->foreign_id;
  }
  return ours ? our_entry(sw) : sw;
}

}  // namespace

void update_foreign_entries(const std::vector<desktop::Event>& events) {
  auto& l = list();
  load_once(l);
  for (const auto& event : events)
    if (auto* change = std::get_if<desktop::ProgramChanged>(&event)) program_changed(l, change->id);
}

HSWITCH add_switch_entry(HWND frame, const std::string& title) {
  auto& l = list();
  std::lock_guard lock(l.mutex);
  auto e = std::make_shared<Entry>();
  e->sw.swctl.hwnd = frame;
  e->sw.swctl.idProcess = static_cast<PID>(getpid());
  e->sw.swctl.fbJump = SWL_JUMPABLE;
  set_title(e->sw.swctl, title);
  e->sw.hswitch = l.entries.add(e);
  l.ours.push_back(e);
  return e->sw.hswitch;
}

void remove_switch_entry(HSWITCH hswitch) {
  auto& l = list();
  std::lock_guard lock(l.mutex);
  auto e = l.entries.get(hswitch);
  if (!e || e->foreign_id) return;
  l.entries.remove(hswitch);
  std::erase(l.ours, e);
}

void set_switch_title(HSWITCH hswitch, const std::string& title) {
  auto& l = list();
  std::lock_guard lock(l.mutex);
  if (auto e = l.entries.get(hswitch); e && !e->foreign_id) set_title(e->sw.swctl, title);
}

}  // namespace os2::pm

extern "C" {

ULONG APIENTRY WinQuerySwitchList(HAB, PSWBLOCK pswblk, ULONG usDataLength) {
  return os2::pm::guarded(ULONG{0}, [&]() -> ULONG {
    using namespace os2::pm;
    if (!pswblk) {
      bring_up_to_date();
      auto& l = list();
      std::lock_guard lock(l.mutex);
      return static_cast<ULONG>(l.foreign.size() + l.ours.size());
    }
    if (usDataLength < sizeof(ULONG)) return fail(PMERR_INVALID_PARAMETER, ULONG{0});
    auto entries = snapshot();
    // Write only whole entries that fit the given length.
    ULONG room = static_cast<ULONG>((usDataLength - sizeof(ULONG)) / sizeof(SWENTRY));
    ULONG written = std::min(room, static_cast<ULONG>(entries.size()));
    if (written > 0) std::memcpy(pswblk->aswentry, entries.data(), written * sizeof(SWENTRY));
    std::memcpy(pswblk, &written, sizeof written);
    return written;
  });
}

ULONG APIENTRY WinQuerySwitchEntry(HSWITCH hswitch, PSWCNTRL pswctl) {
  using namespace os2::pm;
  if (!pswctl) return PMERR_INVALID_PARAMETER;
  auto entry = find_entry(hswitch);
  if (!entry) return PMERR_INVALID_HSWITCH;
  *pswctl = entry->swctl;
  return 0;
}

HSWITCH APIENTRY WinQuerySwitchHandle(HWND hwnd, PID pid) {
  using namespace os2::pm;
  for (const SWENTRY& e : snapshot())
    if (hwnd ? e.swctl.hwnd == hwnd : e.swctl.idProcess == pid) return e.hswitch;
  return fail(PMERR_INVALID_HSWITCH, HSWITCH{0});
}

ULONG APIENTRY WinSwitchToProgram(HSWITCH hswitch) {
  using namespace os2::pm;
  auto entry = find_entry(hswitch);
  if (!entry) return fail(PMERR_INVALID_HSWITCH, ULONG{PMERR_INVALID_HSWITCH});
  HWND hwnd = entry->swctl.hwnd;
  // Activating another program's frame restores it when minimized (the
  // Desktop does that); our own frames are restored here.
  SWP swp{};
  if (WinQueryWindowPos(hwnd, &swp) && (swp.fl & SWP_MINIMIZE) && wm().find_ours(hwnd))
    set_window_pos(hwnd, 0, 0, 0, 0, 0, SWP_RESTORE);
  return set_active_window(hwnd) ? 0 : PMERR_INVALID_HWND;
}

}  // extern "C"
