// The system's own keys, taken after the frame's accelerator table: they
// give the commands of the system menu of the focus window's frame
// (Alt+F4 closes, Alt+Space and Shift+Esc open the menu). A command the
// menu does not offer now (a disabled or missing item) leaves the key as
// it was, so a window without a size border is not sized from the
// keyboard either. See frame_resources.h.
#include "pm/controls/frame_controls.h"
#include "pm/frame_resources.h"
#include "pm/window_manager.h"

namespace os2::pm {

namespace {

struct SystemKey {
  USHORT vk;
  USHORT shift;  // the KC_* shift keys held with it, exactly
  USHORT command;
};

constexpr SystemKey kSystemKeys[] = {
    {VK_F4, KC_ALT, SC_CLOSE},    {VK_SPACE, KC_ALT, SC_SYSMENU}, {VK_ESC, KC_SHIFT, SC_SYSMENU},
    {VK_F5, KC_ALT, SC_RESTORE},  {VK_F7, KC_ALT, SC_MOVE},       {VK_F8, KC_ALT, SC_SIZE},
    {VK_F9, KC_ALT, SC_MINIMIZE}, {VK_F10, KC_ALT, SC_MAXIMIZE},  {VK_F11, KC_ALT, SC_HIDE},
};

constexpr USHORT kShiftKeys = KC_SHIFT | KC_CTRL | KC_ALT;

const SystemKey* find_key(USHORT flags, USHORT vk) {
  if (!(flags & KC_VIRTUALKEY) || (flags & KC_KEYUP)) return nullptr;
  for (const SystemKey& k : kSystemKeys)
    if (k.vk == vk && (flags & kShiftKeys) == k.shift) return &k;
  return nullptr;
}

// The nearest frame around hwnd that has a system menu.
HWND frame_with_system_menu(HWND hwnd) {
  std::vector<HWND> frames;
  {
    std::lock_guard guard(wm().lock());
    for (WindowPtr w = wm().find_ours(hwnd); w; w = wm().find_ours(w->parent))
      if (w->is_frame && (w->frame_flags & FCF_SYSMENU)) frames.push_back(w->hwnd);
  }
  for (HWND frame : frames)
    if (WinWindowFromID(frame, FID_SYSMENU)) return frame;
  return 0;
}

bool offered(HWND frame, USHORT command) {
  if (command == SC_SYSMENU) return true;
  controls::update_system_menu(frame);
  HWND menu = WinWindowFromID(frame, FID_SYSMENU);
  return WinSendMsg(menu, MM_ISITEMVALID, MPFROM2SHORT(command, TRUE), nullptr) != nullptr;
}

}  // namespace

bool translate_system_key(QMSG& qmsg) {
  if (qmsg.msg != WM_CHAR) return false;
  const SystemKey* key = find_key(SHORT1FROMMP(qmsg.mp1), SHORT2FROMMP(qmsg.mp2));
  HWND frame = key ? frame_with_system_menu(qmsg.hwnd) : 0;
  if (!frame || !offered(frame, key->command)) return false;
  qmsg.hwnd = frame;
  qmsg.msg = WM_SYSCOMMAND;
  qmsg.mp1 = MPFROMSHORT(key->command);
  qmsg.mp2 = MPFROM2SHORT(CMDSRC_ACCELERATOR, FALSE);
  return true;
}

}  // namespace os2::pm
