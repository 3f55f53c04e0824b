// WinDefWindowProc: what PM does with a message a window procedure leaves.
#include <cstring>

#include "help/help_manager.h"
#include "pm/activation.h"
#include "pm/messages.h"
#include "pm/placement.h"
#include "pm/switch_list.h"
#include "pm/window_manager.h"
#include "pm/window_tree.h"

using namespace os2::pm;

namespace {

void post_quit(HWND hwnd) {
  if (QueuePtr q = wm().queue_of(hwnd)) q->post(make_qmsg(0, WM_QUIT, nullptr, nullptr));
}

// WM_WINDOWPOSCHANGED turns into WM_SIZE (and WM_MOVE for CS_MOVENOTIFY).
void announce_pos_change(HWND hwnd, const SWP* pair, ULONG changed) {
  if (!pair) return;
  const SWP& now = pair[0];
  const SWP& old = pair[1];
  if (changed & SWP_SIZE)
    send_message(hwnd, WM_SIZE, MPFROM2SHORT(old.cx, old.cy), MPFROM2SHORT(now.cx, now.cy));
  WindowPtr w = wm().find_ours(hwnd);
  if ((changed & SWP_MOVE) && w && w->window_class && (w->window_class->style & CS_MOVENOTIFY))
    send_message(hwnd, WM_MOVE, nullptr, nullptr);
}

void system_command(HWND hwnd, USHORT command) {
  HWND top = wm().top_level_of(hwnd);
  switch (command) {
    case SC_CLOSE: post_message(hwnd, WM_CLOSE, nullptr, nullptr); break;
    case SC_MINIMIZE: set_window_pos(top, 0, 0, 0, 0, 0, SWP_MINIMIZE); break;
    case SC_MAXIMIZE: set_window_pos(top, 0, 0, 0, 0, 0, SWP_MAXIMIZE); break;
    case SC_RESTORE: set_window_pos(top, 0, 0, 0, 0, 0, SWP_RESTORE); break;
  }
}

void paint_nothing(HWND hwnd) {
  HPS hps = WinBeginPaint(hwnd, 0, nullptr);
  WinEndPaint(hps);
}

// A click in a window of an inactive frame activates the frame.
void activate_on_click(HWND hwnd) {
  HWND top = wm().top_level_of(hwnd);
  if (top && WinQueryActiveWindow(HWND_DESKTOP) != top) set_active_window(top);
}

// WM_SETWINDOWPARAMS: the text is kept with the window (and named in the
// switch list and on the surface of a top-level window).
BOOL store_window_params(HWND hwnd, const WNDPARAMS* params) {
  WindowPtr w = wm().find_ours(hwnd);
  if (!w || !params) return FALSE;
  if (!(params->fsStatus & WPM_TEXT)) return TRUE;
  std::lock_guard guard(wm().lock());
  const char* text = params->pszText ? params->pszText : "";
  w->text = (params->fsStatus & WPM_CCHTEXT) ? std::string(text, strnlen(text, params->cchText)) : std::string(text);
  if (w->switch_entry) set_switch_title(w->switch_entry, w->text);
  sync_surface(*w);
  return TRUE;
}

}  // namespace

extern "C" MRESULT APIENTRY WinDefWindowProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  switch (msg) {
    case WM_CLOSE: post_quit(hwnd); return nullptr;
    case WM_PAINT: paint_nothing(hwnd); return nullptr;
    case WM_ERASEBACKGROUND: return MRFROMLONG(FALSE);
    case WM_WINDOWPOSCHANGED: announce_pos_change(hwnd, static_cast<const SWP*>(mp1), LONGFROMMP(mp2)); return nullptr;
    case WM_SYSCOMMAND: system_command(hwnd, SHORT1FROMMP(mp1)); return nullptr;
    case WM_BUTTON1DOWN:
    case WM_BUTTON2DOWN:
    case WM_BUTTON3DOWN:
    case WM_BUTTON1DBLCLK:
    case WM_BUTTON2DBLCLK:
    case WM_BUTTON3DBLCLK: activate_on_click(hwnd); return MRFROMLONG(TRUE);
    case WM_MINMAXFRAME: return MRFROMLONG(FALSE);
    // Help goes to the help manager when an instance serves the window.
    case WM_HELP: os2::help::default_help(hwnd); return nullptr;
    case WM_CHAR: return MRFROMLONG(os2::help::help_key(hwnd, mp1, mp2));
    case WM_SETWINDOWPARAMS: return MRFROMLONG(store_window_params(hwnd, static_cast<const WNDPARAMS*>(mp1)));
    default: return nullptr;
  }
}
