// What WinDefWindowProc does with help: WM_HELP shows the panel the help
// table gives the focus window, and F1 asks for help as WM_HELP to the
// application window.
#include "help/help_instance.h"
#include "help/help_manager.h"

namespace os2::help {

bool default_help(HWND hwnd) {
  ServedFrame served = serving_frame(hwnd);
  InstancePtr instance = registry().find(served.instance);
  if (!instance) return false;
  // A dialog of the program (a frame of its own) may have its own entry.
  HWND nearest = frame_of(hwnd);
  instance->help_for_focus(instance->has_entry(nearest) ? nearest : served.frame);
  return true;
}

bool help_key(HWND hwnd, MPARAM mp1, MPARAM mp2) {
  USHORT flags = SHORT1FROMMP(mp1);
  bool f1 = (flags & KC_VIRTUALKEY) && SHORT2FROMMP(mp2) == VK_F1;
  if (!f1 || (flags & (KC_KEYUP | KC_SHIFT | KC_CTRL | KC_ALT))) return false;
  ServedFrame served = serving_frame(hwnd);
  if (!served.instance) return false;
  WinSendMsg(app_window(served.frame), WM_HELP, nullptr, MPFROM2SHORT(CMDSRC_ACCELERATOR, FALSE));
  return true;
}

}  // namespace os2::help
