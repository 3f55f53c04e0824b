// The frame's minimize button, which sends SC_MINIMIZE to the frame
// (WM_SYSCOMMAND, posted), and the placing of the frame controls. The
// system-menu button is a menu (system_menu.cpp).
#include "pm/controls/control_support.h"
#include "pm/controls/frame_controls.h"
#include "pm/frame.h"
#include "pm/messages.h"
#include "pm/paint_raster.h"

namespace os2::pm::controls {

namespace {

// Makes the controls in a frame's title row, places them along its top edge, and paints and runs
// the minimize button. Creation gives the title bar and the minimize button no size; layout later
// finds each control by its FID_* id and skips those the frame does not have. The button's class
// must be registered before a frame with FCF_MINBUTTON creates its controls.
constexpr PCSZ kMinMaxClass = "os2.frame.minmax";

void post_command(HWND hwnd, USHORT command) {
  post_message(WinQueryWindow(hwnd, QW_PARENT), WM_SYSCOMMAND, MPFROMSHORT(command), MPFROM2SHORT(CMDSRC_OTHER, TRUE));
}

void paint_minmax(HWND hwnd) {
  PaintScope scope(hwnd);
  if (!scope.canvas()) return;
  gpi::Canvas& c = *scope.canvas();
  gpi::Rect box = scope.bounds();
  paint_button_face(c, box);
  int side = box.width() / 4;  // a small square low in the button
  // For a box 24 wide with its left edge at 0, side is 6, so the mark runs from x 9 to 16 and from
  // 4 to 8 above the bottom edge.
  c.fill_rect({box.left + box.width() / 2 - side / 2, box.bottom + 4, box.left + box.width() / 2 + side / 2 + 1,
               box.bottom + 4 + side / 2 + 1},
              raster_color(CLR_BLACK));
}

MRESULT EXPENTRY minmax_proc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  switch (msg) {
    case WM_PAINT: paint_minmax(hwnd); return nullptr;
    case WM_BUTTON1CLICK: post_command(hwnd, SC_MINIMIZE); return MRFROMLONG(TRUE);
    default: return WinDefWindowProc(hwnd, msg, mp1, mp2);
  }
}

constexpr ULONG kTitleRow = FCF_TITLEBAR | FCF_SYSMENU | FCF_MINBUTTON | FCF_MAXBUTTON;

}  // namespace

void paint_button_face(gpi::Canvas& c, const gpi::Rect& box) {
  c.fill_rect(box, raster_color(SYSCLR_BUTTONMIDDLE));
  c.draw_bevel(box, raster_color(CLR_WHITE), raster_color(CLR_DARKGRAY), 1);
}

void create_frame_controls(HWND frame, ULONG flags) {
  auto make = [&](PCSZ cls, ULONG id) {
    WinCreateWindow(frame, cls, nullptr, WS_VISIBLE, 0, 0, 0, 0, frame, HWND_TOP, id, nullptr, nullptr);
  };
  if (flags & FCF_SYSMENU) create_system_menu(frame);
  if (flags & FCF_TITLEBAR) make(WC_TITLEBAR, FID_TITLEBAR);
  if (flags & FCF_MINBUTTON) make(kMinMaxClass, FID_MINMAX);
}

void layout_frame_controls(HWND frame, ULONG flags, LONG cx, LONG cy) {
  if (!(flags & kTitleRow)) return;
  FrameBorder border = frame_border(flags);
  LONG h = WinQuerySysValue(HWND_DESKTOP, SV_CYTITLEBAR);
  // Window y grows upwards, so this is the row's bottom edge. With cy 200, a border of 4 and h 20,
  // y is 176 and the row ends at 196, just under the border.
  LONG y = cy - border.cy - h;
  LONG left = border.cx, right = cx - border.cx;
  const ULONG place = SWP_MOVE | SWP_SIZE;
  if (HWND sys = WinWindowFromID(frame, FID_SYSMENU)) {
    WinSetWindowPos(sys, 0, left, y, h, h, place);
    left += h;
  }
  if (HWND minmax = WinWindowFromID(frame, FID_MINMAX)) {
    LONG w = WinQuerySysValue(HWND_DESKTOP, SV_CXMINMAXBUTTON);
    right -= w;
    WinSetWindowPos(minmax, 0, right, y, w, h, place);
  }
  // The title bar comes last because it fills what the other two left between them. A frame too
  // narrow for the row would give a negative width, which becomes 0.
  if (HWND title = WinWindowFromID(frame, FID_TITLEBAR))
    WinSetWindowPos(title, 0, left, y, std::max<LONG>(right - left, 0), h, place);
}

void register_frame_button_classes() { WinRegisterClass(0, kMinMaxClass, minmax_proc, CS_SYNCPAINT, 0); }

}  // namespace os2::pm::controls
