// Window words: the class's cbWindowData bytes (QWL_USER at 0), the
// reserved indexes QWL_STYLE and QWS_ID, and a frame's restore and icon
// positions at QWS_XRESTORE..QWS_YMINIMIZE, read and written as USHORTs.
// WinSubclassWindow is here too: it swaps the procedure word.
#include <cstring>

#include "pm/frame.h"
#include "pm/messages.h"
#include "pm/window_manager.h"
#include "pm/window_tree.h"

using namespace os2::pm;

namespace {

// The frame field behind a USHORT index, or null.
LONG* frame_field(Window& w, LONG index) {
  if (!w.is_frame) return nullptr;
  switch (index) {
    case QWS_XRESTORE: return &w.restore.x;
    case QWS_YRESTORE: return &w.restore.y;
    case QWS_CXRESTORE: return &w.restore.cx;
    case QWS_CYRESTORE: return &w.restore.cy;
    case QWS_XMINIMIZE: return &w.minimize_x;
    case QWS_YMINIMIZE: return &w.minimize_y;
  }
  return nullptr;
}

bool word_fits(const Window& w, LONG index, size_t size) {
  return index >= 0 && static_cast<size_t>(index) + size <= w.words.size();
}

WindowPtr ours_or_fail(HWND hwnd) {
  WindowPtr w = wm().find_ours(hwnd);
  if (!w) set_pm_error(PMERR_INVALID_HWND);
  return w;
}

}  // namespace

extern "C" {

ULONG APIENTRY WinQueryWindowULong(HWND hwnd, LONG index) {
  WindowPtr w = ours_or_fail(hwnd);
  if (!w) return 0;
  std::lock_guard guard(wm().lock());
  if (index == QWL_STYLE) return w->style;
  if (!word_fits(*w, index, sizeof(ULONG))) return fail(PMERR_INVALID_INDEX, ULONG{0});
  ULONG value;
  std::memcpy(&value, w->words.data() + index, sizeof value);
  return value;
}

BOOL APIENTRY WinSetWindowULong(HWND hwnd, LONG index, ULONG ul) {
  WindowPtr w = ours_or_fail(hwnd);
  if (!w) return FALSE;
  std::lock_guard guard(wm().lock());
  if (index == QWL_STYLE) {
    w->style = ul;
    sync_surface(*w);
    return TRUE;
  }
  if (!word_fits(*w, index, sizeof(ULONG))) return fail(PMERR_INVALID_INDEX, FALSE);
  std::memcpy(w->words.data() + index, &ul, sizeof ul);
  return TRUE;
}

USHORT APIENTRY WinQueryWindowUShort(HWND hwnd, LONG index) {
  WindowPtr w = ours_or_fail(hwnd);
  if (!w) return 0;
  std::lock_guard guard(wm().lock());
  if (index == QWS_ID) return w->id;
  if (LONG* field = frame_field(*w, index)) return static_cast<USHORT>(*field);
  if (!word_fits(*w, index, sizeof(USHORT))) return fail(PMERR_INVALID_INDEX, USHORT{0});
  USHORT value;
  std::memcpy(&value, w->words.data() + index, sizeof value);
  return value;
}

BOOL APIENTRY WinSetWindowUShort(HWND hwnd, LONG index, USHORT us) {
  WindowPtr w = ours_or_fail(hwnd);
  if (!w) return FALSE;
  std::lock_guard guard(wm().lock());
  if (index == QWS_ID) {
    w->id = us;
    return TRUE;
  }
  if (LONG* field = frame_field(*w, index)) {
    *field = static_cast<SHORT>(us);  // positions are signed 16-bit values
    return TRUE;
  }
  if (!word_fits(*w, index, sizeof(USHORT))) return fail(PMERR_INVALID_INDEX, FALSE);
  std::memcpy(w->words.data() + index, &us, sizeof us);
  return TRUE;
}

PVOID APIENTRY WinQueryWindowPtr(HWND hwnd, LONG index) {
  WindowPtr w = ours_or_fail(hwnd);
  if (!w) return nullptr;
  std::lock_guard guard(wm().lock());
  if (!word_fits(*w, index, sizeof(PVOID))) return fail(PMERR_INVALID_INDEX, PVOID{nullptr});
  PVOID value;
  std::memcpy(&value, w->words.data() + index, sizeof value);
  return value;
}

BOOL APIENTRY WinSetWindowPtr(HWND hwnd, LONG index, PVOID p) {
  WindowPtr w = ours_or_fail(hwnd);
  if (!w) return FALSE;
  std::lock_guard guard(wm().lock());
  if (!word_fits(*w, index, sizeof(PVOID))) return fail(PMERR_INVALID_INDEX, FALSE);
  std::memcpy(w->words.data() + index, &p, sizeof p);
  return TRUE;
}

PFNWP APIENTRY WinSubclassWindow(HWND hwnd, PFNWP pfnwp) {
  WindowPtr w = ours_or_fail(hwnd);
  if (!w) return nullptr;
  if (!pfnwp) return fail(PMERR_INVALID_PARAMETER, PFNWP{nullptr});
  std::lock_guard guard(wm().lock());
  PFNWP old = w->proc;
  w->proc = pfnwp;
  return old;
}

}  // extern "C"
