// A PM window and its class, as the layer keeps them. Windows live in
// WindowManager's handle table; every field is read and written under the
// manager's lock, and no window procedure is ever called with it held.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "desktop/desktop.h"
#include "os2/win.h"

namespace os2::pm {

class MessageQueue;

struct WindowClass {
  std::string name;     // registered name, or "#n" for a predefined class
  PFNWP proc = nullptr;
  ULONG style = 0;      // CS_* bits
  ULONG window_data = 0;  // bytes of window words (cbWindowData)
};

enum class WindowKind {
  kNormal,   // ours
  kDesktop,  // HWND_DESKTOP
  kObject,   // HWND_OBJECT
  kForeign,  // another program's frame, reached through the Desktop
};

struct RestoreRect {
  LONG x = 0, y = 0, cx = 0, cy = 0;
};

struct Window {
  HWND hwnd = 0;
  WindowKind kind = WindowKind::kNormal;
  std::shared_ptr<WindowClass> window_class;
  PFNWP proc = nullptr;                  // current procedure (subclassing replaces it)
  std::weak_ptr<MessageQueue> queue;     // the queue of the creating thread
  HWND parent = 0;
  HWND owner = 0;
  std::vector<HWND> children;            // z-order, topmost first
  ULONG style = 0;                       // WS_* and class-specific bits
  USHORT id = 0;
  std::string text;
  LONG x = 0, y = 0, cx = 0, cy = 0;     // relative to the parent
  std::vector<BYTE> words;               // cbWindowData bytes; QWL_USER is at 0
  std::map<ULONG, std::vector<BYTE>> pres_params;
  bool destroyed = false;                // WM_DESTROY sent; handle about to go

  // Painting: the invalid rectangle in window coordinates (a union).
  bool invalid = false;
  RECTL invalid_rect{};

  // Frames.
  bool is_frame = false;
  ULONG frame_flags = 0;                 // FCF_* given at creation
  RestoreRect restore;                   // where SWP_RESTORE goes back to
  LONG minimize_x = 0, minimize_y = 0;   // icon position while minimized
  HWND last_focus = 0;                   // the focus to give back on activation
  HSWITCH switch_entry = 0;

  // Top-level windows: the desktop's id for our surface or the foreign window.
  desktop::WindowId desktop_id = 0;

  bool visible() const { return style & WS_VISIBLE; }
  bool top_level() const { return parent == HWND_DESKTOP; }
};

using WindowPtr = std::shared_ptr<Window>;

}  // namespace os2::pm
