// Invalid regions and WinUpdateWindow. A window's invalid region is kept
// as one union rectangle, clipped to the window; a window with one is
// listed as dirty on its queue until validated, so WM_PAINT is made on
// demand (see message_loop.cpp).
#include <algorithm>

#include "pm/messages.h"
#include "pm/paint.h"
#include "pm/window_manager.h"

namespace os2::pm {

namespace {

// Tracks what a window must repaint as one bounding rectangle, with an entry on its queue's dirty
// list. Invalidation clips the area, merges it with the rectangle already held and walks down to
// the children; validation clears flag, rectangle and dirty entry together. Both change this state
// under the window manager's lock, while WinUpdateWindow sends WM_PAINT outside it.
RECTL unite(const RECTL& a, const RECTL& b) {
  return {std::min(a.xLeft, b.xLeft), std::min(a.yBottom, b.yBottom), std::max(a.xRight, b.xRight),
          std::max(a.yTop, b.yTop)};
}

bool empty(const RECTL& r) { return r.xLeft >= r.xRight || r.yBottom >= r.yTop; }

bool covers(const RECTL& outer, const RECTL& inner) {
  return outer.xLeft <= inner.xLeft && outer.yBottom <= inner.yBottom && outer.xRight >= inner.xRight &&
         outer.yTop >= inner.yTop;
}

// An area wholly outside the window changes nothing. Merging takes in the gap as well: {0, 0, 10,
// 10} and {50, 50, 60, 60} become {0, 0, 60, 60}.
void invalidate_one(Window& w, const RECTL* rect) {
  RECTL whole{0, 0, w.cx, w.cy};
  RECTL r = rect ? RECTL{std::max(rect->xLeft, whole.xLeft), std::max(rect->yBottom, whole.yBottom),
                         std::min(rect->xRight, whole.xRight), std::min(rect->yTop, whole.yTop)}
                 : whole;
  if (empty(r)) return;
  w.invalid_rect = w.invalid ? unite(w.invalid_rect, r) : r;
  w.invalid = true;
  if (QueuePtr q = w.queue.lock()) q->mark_dirty(w.hwnd);
}

void invalidate_tree(const WindowPtr& w, const RECTL* rect, bool include_children) {
  invalidate_one(*w, rect);
  // Without WS_CLIPCHILDREN the parent may paint over its children, so they are invalidated even
  // when the caller did not ask for it.
  if (!include_children && (w->style & WS_CLIPCHILDREN)) return;
  for (HWND kid : w->children) {
    WindowPtr k = wm().find_ours(kid);
    if (!k) continue;
    if (!rect) {
      invalidate_tree(k, nullptr, include_children);
      continue;
    }
    // Shifts the area into the child's coordinates: {20, 20, 60, 60} for a child at (50, 10)
    // becomes {-30, 10, 10, 50}, which invalidate_one then clips.
    RECTL in_kid{rect->xLeft - k->x, rect->yBottom - k->y, rect->xRight - k->x, rect->yTop - k->y};
    invalidate_tree(k, &in_kid, include_children);
  }
}

}  // namespace

void invalidate_window(HWND hwnd, const RECTL* rect, bool include_children) {
  std::lock_guard guard(wm().lock());
  // For the desktop, rect and include_children are ignored: normal top-level windows are
  // invalidated whole, with their children.
  if (hwnd == HWND_DESKTOP) {
    for (const WindowPtr& w : wm().all_windows())
      if (w->kind == WindowKind::kNormal && w->top_level()) invalidate_tree(w, nullptr, true);
    return;
  }
  if (WindowPtr w = wm().find_ours(hwnd)) invalidate_tree(w, rect, include_children);
}

// A null rect validates everything. With {0, 0, 60, 60} invalid, validating {0, 0, 50, 60} changes
// nothing.
void validate_window(HWND hwnd, const RECTL* rect) {
  std::lock_guard guard(wm().lock());
  WindowPtr w = wm().find_ours(hwnd);
  if (!w || !w->invalid) return;
  // A union rectangle cannot have a hole: a partial validation keeps it.
  if (rect && !covers(*rect, w->invalid_rect)) return;
  w->invalid = false;
  w->invalid_rect = {};
  if (QueuePtr q = w->queue.lock()) q->clear_dirty(hwnd);
}

}  // namespace os2::pm

extern "C" {

BOOL APIENTRY WinInvalidateRect(HWND hwnd, PRECTL prcl, BOOL fIncludeChildren) {
  using namespace os2::pm;
  if (hwnd != HWND_DESKTOP && !wm().find_ours(hwnd)) return fail(PMERR_INVALID_HWND, FALSE);
  invalidate_window(hwnd, prcl, fIncludeChildren);
  return TRUE;
}

BOOL APIENTRY WinValidateRect(HWND hwnd, PRECTL prcl, BOOL fIncludeChildren) {
  using namespace os2::pm;
  WindowPtr w = wm().find_ours(hwnd);
  if (!w) return fail(PMERR_INVALID_HWND, FALSE);
  validate_window(hwnd, prcl);
  if (fIncludeChildren) {
    std::vector<HWND> kids;
    {
      std::lock_guard guard(wm().lock());
      kids = w->children;
    }
    for (HWND kid : kids) WinValidateRect(kid, nullptr, TRUE);
  }
  return TRUE;
}

BOOL APIENTRY WinUpdateWindow(HWND hwnd) {
  using namespace os2::pm;
  WindowPtr w = wm().find_ours(hwnd);
  if (!w) return fail(PMERR_INVALID_HWND, FALSE);
  // Paints the window and then its children now, by direct sends.
  bool dirty;
  // Copied before the send because the window procedure may create or destroy children; one
  // destroyed meanwhile just fails its own lookup.
  std::vector<HWND> kids;
  {
    std::lock_guard guard(wm().lock());
    dirty = w->invalid && w->visible();
    kids = w->children;
  }
  if (dirty) {
    // The lock must be free here: the owner may be another thread, which takes it in
    // call_window_proc while this one waits.
    send_message(hwnd, WM_PAINT, nullptr, nullptr);
    // Covers a procedure that handled WM_PAINT without calling WinBeginPaint, which would leave
    // the window dirty.
    validate_window(hwnd);
  }
  for (HWND kid : kids) WinUpdateWindow(kid);
  return TRUE;
}

}  // extern "C"
