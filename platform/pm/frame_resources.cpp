// See frame_resources.h. Tables and icons are kept per frame and dropped
// when a frame of the same handle loads again or the lookup finds the
// frame gone.
#include "pm/frame_resources.h"

#include <cctype>
#include <map>
#include <mutex>

#include "desktop/desktop.h"
#include "pm/frame.h"
#include "pm/window_manager.h"
#include "res/module_handles.h"
#include "res/module_resources.h"

namespace os2::pm {

namespace {

struct FrameResources {
  res::AccelTable accelerators;  // empty without FCF_ACCELTABLE
  gpi::ArgbImage icon;           // invalid without FCF_ICON
};

struct Store {
  std::mutex mutex;
  std::map<HWND, FrameResources> frames;
};

Store& store() {
  static Store* const s = new Store();
  return *s;
}

std::optional<FrameResources> resources_of(HWND frame) {
  std::lock_guard lock(store().mutex);
  auto it = store().frames.find(frame);
  if (it == store().frames.end()) return std::nullopt;
  if (!WinIsWindow(0, frame)) {
    store().frames.erase(it);
    return std::nullopt;
  }
  return it->second;
}

HWND frame_of(HWND hwnd) {
  std::lock_guard guard(wm().lock());
  for (WindowPtr w = wm().find_ours(hwnd); w; w = wm().find_ours(w->parent))
    if (w->is_frame && store().frames.count(w->hwnd)) return w->hwnd;
  return 0;
}

bool matches(const res::AccelEntry& e, USHORT flags, USHORT character, USHORT vk) {
  using namespace res::accel_flag;
  auto held = [&](uint16_t accel_bit, USHORT kc_bit) { return bool(e.flags & accel_bit) == bool(flags & kc_bit); };
  if (!held(control, KC_CTRL) || !held(alt, KC_ALT)) return false;
  if (e.flags & virtual_key) return (flags & KC_VIRTUALKEY) && vk == e.key && held(shift, KC_SHIFT);
  if (e.flags & scan_code) return false;  // keys arrive without scan codes here
  // A character matches in either case, as a letter typed with Ctrl or Alt may come either way.
  if ((e.flags & shift) && !(flags & KC_SHIFT)) return false;
  return (flags & KC_CHAR) && std::toupper(character) == std::toupper(e.key);
}

}  // namespace

bool translate_accelerator(QMSG& qmsg) {
  if (qmsg.msg != WM_CHAR) return false;
  USHORT flags = SHORT1FROMMP(qmsg.mp1);
  if (flags & KC_KEYUP) return false;
  HWND frame = frame_of(qmsg.hwnd);
  auto resources = frame ? resources_of(frame) : std::nullopt;
  if (!resources) return translate_system_key(qmsg);
  for (const res::AccelEntry& e : resources->accelerators.entries) {
    if (!matches(e, flags, SHORT1FROMMP(qmsg.mp2), SHORT2FROMMP(qmsg.mp2))) continue;
    HWND client = WinWindowFromID(frame, FID_CLIENT);
    qmsg.hwnd = client ? client : frame;
    qmsg.msg = (e.flags & res::accel_flag::syscommand) ? WM_SYSCOMMAND
               : (e.flags & res::accel_flag::help)    ? WM_HELP
                                                      : WM_COMMAND;
    qmsg.mp1 = MPFROMSHORT(e.command);
    qmsg.mp2 = MPFROM2SHORT(CMDSRC_ACCELERATOR, FALSE);
    return true;
  }
  return translate_system_key(qmsg);
}

gpi::ArgbImage frame_icon(HWND frame) {
  auto resources = resources_of(frame);
  return resources ? resources->icon : gpi::ArgbImage{};
}

void load_frame_resources(HWND frame, HMODULE hmod, ULONG id) {
  ULONG flags = 0;
  desktop::WindowId surface = 0;
  {
    std::lock_guard guard(wm().lock());
    if (WindowPtr w = wm().find_ours(frame)) {
      flags = w->frame_flags;
      surface = w->desktop_id;
    }
  }
  auto dl = res::dl_handle_for_module(hmod);
  if (!dl || !(flags & (FCF_ACCELTABLE | FCF_ICON))) return;
  FrameResources loaded;
  if (flags & FCF_ACCELTABLE)
    if (auto table = res::load_accel_table(*dl, static_cast<uint16_t>(id))) loaded.accelerators = *table;
  if (flags & FCF_ICON)
    if (auto icon = res::load_pointer(*dl, static_cast<uint16_t>(id))) loaded.icon = {icon->width, icon->height, icon->pixels};
  // A top-level frame's icon is also what the desktop shows for its window.
  if (surface && loaded.icon.valid()) desktop::desktop().set_surface_icon(surface, loaded.icon);
  std::lock_guard lock(store().mutex);
  store().frames[frame] = std::move(loaded);
}

}  // namespace os2::pm
