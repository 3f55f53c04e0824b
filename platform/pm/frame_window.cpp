// The WC_FRAME class and WinCreateStdWindow. See frame.h.
#include <algorithm>

#include "pm/controls/frame_controls.h"
#include "pm/frame.h"
#include "pm/messages.h"
#include "pm/placement.h"
#include "pm/shell_position.h"
#include "pm/switch_list.h"
#include "pm/window_manager.h"

namespace os2::pm {

namespace {

// Builds standard windows and answers the messages their frames receive. WinCreateStdWindow
// creates the frame hidden and without size; during that call WM_CREATE records the creation flags
// in the window, and border, title row and client geometry are later worked out from them. The
// client is a child found by its FID_CLIENT id whenever it is needed, so a frame without one still
// works. WM_SIZE lays out the controls and the client again, while WM_CLOSE and WM_MINMAXFRAME are
// handed to the client.
constexpr ULONG kTitleRowFlags = FCF_TITLEBAR | FCF_SYSMENU | FCF_MINBUTTON | FCF_MAXBUTTON;

void frame_created(HWND hwnd, const FRAMECDATA* data) {
  // A frame created without FRAMECDATA gets no flags, hence no border and no title row.
  ULONG flags = data ? data->flCreateFlags : 0;
  {
    std::lock_guard guard(wm().lock());
    WindowPtr w = wm().find_ours(hwnd);
    if (!w) return;
    w->is_frame = true;
    w->frame_flags = flags;
    if (w->frame_flags & FCF_TASKLIST) w->switch_entry = add_switch_entry(hwnd, w->text);
  }
  // Uses the local copy of the flags, as the lock is already released here.
  controls::create_frame_controls(hwnd, flags);
}

HWND client_of(HWND frame) { return WinWindowFromID(frame, FID_CLIENT); }

MRESULT pass_to_client(HWND frame, ULONG msg, MPARAM mp1, MPARAM mp2) {
  HWND client = client_of(frame);
  return client ? send_message(client, msg, mp1, mp2) : WinDefWindowProc(frame, msg, mp1, mp2);
}

// The frame paints its border area; its client is asked whether it wants
// the frame to erase the client area (WM_ERASEBACKGROUND, TRUE: erase).
void paint_frame(HWND frame) {
  RECTL update;
  HPS hps = WinBeginPaint(frame, 0, &update);
  WinFillRect(hps, &update, SYSCLR_DIALOGBACKGROUND);  // the border; the controls paint themselves
  WinEndPaint(hps);
  HWND client = client_of(frame);
  if (!client || !WinIsWindowVisible(client)) return;
  HPS client_ps = WinGetPS(client);
  RECTL rect;
  WinQueryWindowRect(client, &rect);
  // The client gets a pointer to the local rect, so this message has to be sent, not posted.
  if (send_message(client, WM_ERASEBACKGROUND, MPFROMLONG(client_ps), &rect))
    WinFillRect(client_ps, &rect, SYSCLR_WINDOW);
  WinReleasePS(client_ps);
}

// mp2's high word is TRUE when the pointer gave the command.
void system_command(HWND frame, USHORT command, MPARAM mp2) {
  switch (command) {
    case SC_CLOSE: {
      HWND client = client_of(frame);
      // Posted, so the command returns before the client decides about closing.
      post_message(client ? client : frame, WM_CLOSE, nullptr, nullptr);
      return;
    }
    case SC_SYSMENU: controls::show_system_menu(frame, !SHORT2FROMMP(mp2)); return;
    case SC_MOVE:
    case SC_SIZE: track_frame(frame, command == SC_MOVE ? FrameTrack::kMove : FrameTrack::kSize); return;
    // The zero position and size are ignored, since neither SWP_MOVE nor SWP_SIZE is given.
    case SC_HIDE: set_window_pos(frame, 0, 0, 0, 0, 0, SWP_HIDE | SWP_DEACTIVATE); return;
    default: WinDefWindowProc(frame, WM_SYSCOMMAND, MPFROMSHORT(command), nullptr);
  }
}

// The title bar shows the frame's text, so a new text repaints it.
MRESULT set_frame_params(HWND frame, MPARAM mp1, MPARAM mp2) {
  // The default procedure goes first, so that the repaint finds the new text.
  MRESULT result = WinDefWindowProc(frame, WM_SETWINDOWPARAMS, mp1, mp2);
  if (HWND title = WinWindowFromID(frame, FID_TITLEBAR)) WinInvalidateRect(title, nullptr, FALSE);
  return result;
}

}  // namespace

FrameBorder frame_border(ULONG flags) {
  // The widest claim wins when several border flags are set: FCF_SIZEBORDER with FCF_BORDER gives
  // the sizing border.
  if (flags & FCF_SIZEBORDER) return {WinQuerySysValue(HWND_DESKTOP, SV_CXSIZEBORDER), WinQuerySysValue(HWND_DESKTOP, SV_CYSIZEBORDER)};
  if (flags & FCF_DLGBORDER) return {WinQuerySysValue(HWND_DESKTOP, SV_CXDLGFRAME), WinQuerySysValue(HWND_DESKTOP, SV_CYDLGFRAME)};
  if (flags & FCF_BORDER) return {WinQuerySysValue(HWND_DESKTOP, SV_CXBORDER), WinQuerySysValue(HWND_DESKTOP, SV_CYBORDER)};
  return {};
}

RECTL frame_client_rect(const Window& frame) {
  FrameBorder b = frame_border(frame.frame_flags);
  LONG top = b.cy;
  if (frame.frame_flags & kTitleRowFlags) top += WinQuerySysValue(HWND_DESKTOP, SV_CYTITLEBAR);
  if (frame.frame_flags & FCF_MENU) top += WinQuerySysValue(HWND_DESKTOP, SV_CYMENU);
  // Window coordinates start at the bottom left, so the title row and menu come off yTop. With a
  // border of 4 and a title bar of 20, a 200 by 100 frame without a menu gives 4, 4, 196, 76.
  RECTL r{b.cx, b.cy, frame.cx - b.cx, frame.cy - top};
  // A frame smaller than its decorations, such as one just created at 0 by 0, gets an empty client
  // rectangle instead of a negative one.
  r.xRight = std::max(r.xRight, r.xLeft);
  r.yTop = std::max(r.yTop, r.yBottom);
  return r;
}

RestoreRect maximized_rect(const Window& frame) {
  FrameBorder b = frame_border(frame.frame_flags);
  LONG cx = WinQuerySysValue(HWND_DESKTOP, SV_CXSCREEN);
  LONG cy = WinQuerySysValue(HWND_DESKTOP, SV_CYSCREEN);
  // With a 1024 by 768 screen and a border of 4 this is -4, -4, 1032, 776.
  return {-b.cx, -b.cy, cx + 2 * b.cx, cy + 2 * b.cy};
}

void layout_frame(HWND frame) {
  HWND client = client_of(frame);
  WindowPtr w = wm().find_ours(frame);
  if (!w) return;
  RECTL r;
  ULONG flags;
  LONG cx, cy;
  {
    // Size and flags are copied under one lock, so they belong together when used after its
    // release.
    std::lock_guard guard(wm().lock());
    r = frame_client_rect(*w);
    flags = w->frame_flags;
    cx = w->cx;
    cy = w->cy;
  }
  controls::layout_frame_controls(frame, flags, cx, cy);
  // A WM_SIZE that comes before the client exists places only the controls, which is why
  // WinCreateStdWindow lays out again once it has made the client.
  if (!client) return;
  set_window_pos(client, 0, r.xLeft, r.yBottom, r.xRight - r.xLeft, r.yTop - r.yBottom, SWP_MOVE | SWP_SIZE);
}

MRESULT EXPENTRY frame_window_proc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  switch (msg) {
    // FALSE lets the creation go on.
    case WM_CREATE: frame_created(hwnd, static_cast<const FRAMECDATA*>(mp1)); return MRFROMLONG(FALSE);
    case WM_SIZE: layout_frame(hwnd); return nullptr;
    case WM_ACTIVATE: controls::frame_activation_changed(hwnd); return WinDefWindowProc(hwnd, msg, mp1, mp2);
    case WM_PAINT: paint_frame(hwnd); return nullptr;
    case WM_MINMAXFRAME: return pass_to_client(hwnd, msg, mp1, mp2);
    case WM_CLOSE: return pass_to_client(hwnd, msg, mp1, mp2);
    case WM_SYSCOMMAND: system_command(hwnd, SHORT1FROMMP(mp1), mp2); return nullptr;
    case WM_SETWINDOWPARAMS: return set_frame_params(hwnd, mp1, mp2);
    default: return WinDefWindowProc(hwnd, msg, mp1, mp2);
  }
}

namespace {
// The frame class exists from the moment the library is loaded.
const bool g_frame_class_registered =
    WinRegisterClass(0, WC_FRAME, frame_window_proc, CS_CLIPCHILDREN, kFrameWindowData);
}  // namespace

}  // namespace os2::pm

extern "C" HWND APIENTRY WinCreateStdWindow(HWND hwndParent, ULONG flStyle, PULONG pflCreateFlags,
                                            PCSZ pszClientClass, PCSZ pszTitle, ULONG styleClient, HMODULE hmod,
                                            ULONG idResources, PHWND phwndClient) {
  return os2::pm::guarded(HWND{0}, [&]() -> HWND {
    using namespace os2::pm;
    // Cleared first, so a failure or a frame without a client leaves 0 here.
    if (phwndClient) *phwndClient = 0;
    FRAMECDATA data{sizeof(FRAMECDATA), pflCreateFlags ? *pflCreateFlags : 0, static_cast<USHORT>(hmod),
                    static_cast<USHORT>(idResources)};
    // WS_VISIBLE is held back until the end, so the frame appears only with its client and
    // position in place.
    HWND frame = WinCreateWindow(hwndParent, WC_FRAME, pszTitle, flStyle & ~WS_VISIBLE, 0, 0, 0, 0, 0, HWND_TOP,
                                 idResources, &data, nullptr);
    if (!frame) return 0;
    // Has to follow the frame's creation, because it reads the flags that WM_CREATE stored.
    load_frame_resources(frame, hmod, idResources);
    // A class given as a number has 0xffff in its high word (0xffff0001 >> 16 is 0xffff) and is no
    // readable address, so this test must come before the dereference. A null or empty class makes
    // a frame without a client.
    if (pszClientClass && (reinterpret_cast<uintptr_t>(pszClientClass) >> 16 == 0xffff || *pszClientClass)) {
      // The client is always visible inside its frame.
      HWND client = WinCreateWindow(frame, pszClientClass, nullptr, styleClient | WS_VISIBLE, 0, 0, 0, 0, frame,
                                    HWND_BOTTOM, FID_CLIENT, nullptr, nullptr);
      if (!client) {
        // Without the client it was asked for, the frame is not kept either.
        WinDestroyWindow(frame);
        return 0;
      }
      if (phwndClient) *phwndClient = client;
      layout_frame(frame);
    }
    if (data.flCreateFlags & FCF_SHELLPOSITION) place_at_shell_position(frame);
    if (flStyle & WS_VISIBLE) WinShowWindow(frame, TRUE);
    return frame;
  });
}
