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

// A T at a byte index of the window's words; PMERR_INVALID_INDEX outside them.
template <typename T>
T read_word(const Window& w, LONG index) {
  if (!word_fits(w, index, sizeof(T))) return fail(PMERR_INVALID_INDEX, T{});
  T value;
  std::memcpy(&value, w.words.data() + index, sizeof value);
  return value;
}

template <typename T>
BOOL write_word(Window& w, LONG index, T value) {
  if (!word_fits(w, index, sizeof(T))) return fail(PMERR_INVALID_INDEX, FALSE);
  std::memcpy(w.words.data() + index, &value, sizeof value);
  return TRUE;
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
  return read_word<ULONG>(*w, index);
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
  return write_word(*w, index, ul);
}

USHORT APIENTRY WinQueryWindowUShort(HWND hwnd, LONG index) {
  WindowPtr w = ours_or_fail(hwnd);
  if (!w) return 0;
  std::lock_guard guard(wm().lock());
  if (index == QWS_ID) return w->id;
  if (LONG* field = frame_field(*w, index)) return static_cast<USHORT>(*field);
  return read_word<USHORT>(*w, index);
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
  return write_word(*w, index, us);
}

PVOID APIENTRY WinQueryWindowPtr(HWND hwnd, LONG index) {
  WindowPtr w = ours_or_fail(hwnd);
  if (!w) return nullptr;
  std::lock_guard guard(wm().lock());
  return read_word<PVOID>(*w, index);
}

BOOL APIENTRY WinSetWindowPtr(HWND hwnd, LONG index, PVOID p) {
  WindowPtr w = ours_or_fail(hwnd);
  if (!w) return FALSE;
  std::lock_guard guard(wm().lock());
  return write_word(*w, index, p);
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
