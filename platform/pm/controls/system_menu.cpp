// The frame's system menu. FID_SYSMENU is a WC_MENU window of style
// MS_TITLEBUTTON that shows the frame's icon; its one item, SC_SYSMENU,
// holds the pull-down with the window commands (MIS_SYSCOMMAND items, so
// a choice reaches the frame as WM_SYSCOMMAND). Programs change the items
// with the MM_* messages on FID_SYSMENU, as in PM. The pull-down opens on
// a press of the button or SC_SYSMENU; a double click on the button closes
// the window.
#include "pm/controls/frame_controls.h"
#include "pm/controls/menu.h"
#include "pm/frame.h"
#include "pm/frame_resources.h"
#include "pm/messages.h"
#include "pm/paint_raster.h"
#include "pm/window_manager.h"

namespace os2::pm::controls {

namespace {

struct Command {
  USHORT id;
  const char* text;   // the mnemonic, then the key that gives the command without the menu
  bool follows_state;  // enabled anew at each opening; the others keep what the style (or the program) set
};

constexpr Command kCommands[] = {
    {SC_RESTORE, "~Restore\tAlt+F5", true},
    {SC_MOVE, "~Move\tAlt+F7", true},
    {SC_SIZE, "~Size\tAlt+F8", true},
    {SC_MINIMIZE, "Mi~nimize\tAlt+F9", true},
    {SC_MAXIMIZE, "Ma~ximize\tAlt+F10", true},
    {SC_HIDE, "~Hide\tAlt+F11", false},
    {0, nullptr, false},  // a separator before Close
    {SC_CLOSE, "~Close\tAlt+F4", false},
};

void insert(HWND menu, USHORT id, USHORT style, USHORT attribute, HWND submenu, const char* text) {
  MENUITEM mi{MIT_END, style, attribute, id, submenu, 0};
  WinSendMsg(menu, MM_INSERTITEM, MPFROMP(&mi), MPFROMP(text));
}

struct FrameLook {
  ULONG flags = 0;  // FCF_*
  ULONG style = 0;  // WS_MINIMIZED, WS_MAXIMIZED
};

FrameLook look_of(HWND frame) {
  std::lock_guard guard(wm().lock());
  WindowPtr w = wm().find_ours(frame);
  return w ? FrameLook{w->frame_flags, w->style} : FrameLook{};
}

HWND pull_down_of(HWND button) {
  MENUITEM mi{};
  if (!WinSendMsg(button, MM_QUERYITEM, MPFROM2SHORT(SC_SYSMENU, FALSE), MPFROMP(&mi))) return 0;
  return mi.hwndSubMenu;
}

// Which commands the frame's style and state allow now.
bool allowed(USHORT command, ULONG frame_flags, ULONG style) {
  bool minimized = style & WS_MINIMIZED, maximized = style & WS_MAXIMIZED, normal = !minimized && !maximized;
  switch (command) {
    case SC_RESTORE: return !normal;
    case SC_MOVE: return normal;
    case SC_SIZE: return normal && (frame_flags & FCF_SIZEBORDER);
    case SC_MINIMIZE: return !minimized && (frame_flags & FCF_MINBUTTON);
    case SC_MAXIMIZE: return !maximized && (frame_flags & FCF_MAXBUTTON);
    // A hidden window comes back through its switch entry; without one it
    // would be lost to the user.
    case SC_HIDE: return frame_flags & FCF_TASKLIST;
    default: return true;
  }
}

void paint_button(HWND hwnd) {
  PaintScope scope(hwnd);
  if (!scope.canvas()) return;
  gpi::Canvas& c = *scope.canvas();
  gpi::Rect box = scope.bounds();
  paint_button_face(c, box);
  gpi::ArgbImage icon = gpi::fit_within(frame_icon(WinQueryWindow(hwnd, QW_PARENT)), box.width() - 2, box.height() - 2);
  if (icon.valid()) {
    c.draw_image({box.left + (box.width() - icon.width) / 2, box.bottom + (box.height() - icon.height) / 2}, icon);
    return;
  }
  int y = box.bottom + box.height() / 2;  // the plain bar of a window without an icon
  c.fill_rect({box.left + 4, y - 1, box.right - 4, y + 2}, raster_color(CLR_BLACK));
}

void post_command(HWND button, USHORT command) {
  post_message(WinQueryWindow(button, QW_PARENT), WM_SYSCOMMAND, MPFROMSHORT(command),
               MPFROM2SHORT(CMDSRC_MENU, TRUE));
}

}  // namespace

void create_system_menu(HWND frame) {
  HWND button = WinCreateWindow(frame, WC_MENU, nullptr, WS_VISIBLE | MS_TITLEBUTTON, 0, 0, 0, 0, frame, HWND_TOP,
                                FID_SYSMENU, nullptr, nullptr);
  if (!button) return;
  HWND pull_down = WinCreateWindow(button, WC_MENU, nullptr, 0, 0, 0, 0, 0, frame, HWND_TOP, SC_SYSMENU, nullptr,
                                   nullptr);
  if (!pull_down) return;
  FrameLook look = look_of(frame);
  for (const Command& c : kCommands) {
    USHORT attribute = c.id && !allowed(c.id, look.flags, look.style) ? MIA_DISABLED : 0;
    insert(pull_down, c.id, c.text ? MIS_TEXT | MIS_SYSCOMMAND : MIS_SEPARATOR, attribute, 0, c.text);
  }
  insert(button, SC_SYSMENU, MIS_BITMAP | MIS_SUBMENU | MIS_SYSCOMMAND, 0, pull_down, "");
}

void update_system_menu(HWND frame) {
  HWND pull_down = pull_down_of(WinWindowFromID(frame, FID_SYSMENU));
  if (!pull_down) return;
  FrameLook look = look_of(frame);
  for (const Command& c : kCommands)
    if (c.follows_state)
      WinSendMsg(pull_down, MM_SETITEMATTR, MPFROM2SHORT(c.id, FALSE),
                 MPFROM2SHORT(MIA_DISABLED, allowed(c.id, look.flags, look.style) ? 0 : MIA_DISABLED));
}

bool show_system_menu(HWND frame, bool from_keyboard) {
  HWND button = WinWindowFromID(frame, FID_SYSMENU);
  HWND pull_down = pull_down_of(button);
  auto s = pull_down ? menu::states().find(pull_down) : nullptr;
  if (!s || !WinIsWindowVisible(frame)) return false;
  update_system_menu(frame);
  // Under the button, kept on the screen; the keyboard starts on the first
  // command it may choose.
  ULONG flags = PU_HCONSTRAIN | PU_VCONSTRAIN | PU_KEYBOARD | PU_MOUSEBUTTON1;
  if (!menu::start_menu_mode(button, frame, pull_down, *s, {0, 0}, 0, flags, button)) return false;
  if (from_keyboard) menu::highlight_first(pull_down);
  return true;
}

MRESULT title_button_message(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  switch (msg) {
    case WM_PAINT: paint_button(hwnd); return nullptr;
    case WM_BUTTON1DOWN: {
      // The frame is activated (and raised) first, so that the menu shows above it.
      WinDefWindowProc(hwnd, msg, mp1, mp2);
      show_system_menu(WinQueryWindow(hwnd, QW_PARENT), false);
      return MRFROMLONG(TRUE);
    }
    case WM_BUTTON1DBLCLK: post_command(hwnd, SC_CLOSE); return MRFROMLONG(TRUE);
    default: return WinDefWindowProc(hwnd, msg, mp1, mp2);
  }
}

}  // namespace os2::pm::controls
