// WC_TITLEBAR: the frame's title, drawn on the active or inactive colour.
// A click activates the frame (default processing).
#include "desktop/desktop.h"
#include "pm/controls/control_support.h"
#include "pm/controls/frame_controls.h"
#include "pm/paint_raster.h"
#include "pm/window_manager.h"

namespace os2::pm::controls {

namespace {

constexpr gpi::Rgb kActive = gpi::rgb(0x20, 0x40, 0x90);
constexpr gpi::Rgb kInactive = gpi::rgb(0xa8, 0xa8, 0xa8);

bool frame_active(HWND hwnd) {
  HWND frame = WinQueryWindow(hwnd, QW_PARENT);
  return frame && WinQueryActiveWindow(HWND_DESKTOP) == frame;
}

void paint(HWND hwnd) {
  PaintScope scope(hwnd);
  if (!scope.canvas()) return;
  gpi::Canvas& c = *scope.canvas();
  bool active = frame_active(hwnd);
  gpi::Rgb face = active ? kActive : kInactive;
  c.fill_rect(scope.bounds(), face);
  std::string title = window_text(WinQueryWindow(hwnd, QW_PARENT));
  draw_control_text(&c, hwnd, title, scope.bounds().inset(2), active ? raster_color(CLR_WHITE) : raster_color(CLR_BLACK),
                    face, DT_CENTER | DT_VCENTER);
}

MRESULT EXPENTRY title_bar_proc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  switch (msg) {
    case WM_PAINT: paint(hwnd); return nullptr;
    case WM_PRESPARAMCHANGED: WinInvalidateRect(hwnd, nullptr, FALSE); return nullptr;
    case WM_BUTTON1DOWN:
      // Dragging the title bar moves the frame; a desktop with a window
      // manager lets it do the moving.
      if (WindowPtr frame = wm().find_ours(WinQueryWindow(hwnd, QW_PARENT)); frame && frame->desktop_id)
        desktop::desktop().begin_move(frame->desktop_id);
      return WinDefWindowProc(hwnd, msg, mp1, mp2);
    default: return WinDefWindowProc(hwnd, msg, mp1, mp2);
  }
}

}  // namespace

void frame_activation_changed(HWND frame) {
  if (HWND title = WinWindowFromID(frame, FID_TITLEBAR)) WinInvalidateRect(title, nullptr, FALSE);
}

void register_title_bar_class() { WinRegisterClass(0, WC_TITLEBAR, title_bar_proc, CS_SYNCPAINT, 0); }

}  // namespace os2::pm::controls
