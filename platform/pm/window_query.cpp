// The window tree's public queries and small setters: WinQueryWindow,
// WinWindowFromID, WinIsChild, WinIsWindow, visibility, enabling, text,
// class names, WinSetParent and WinSetOwner.
#include <algorithm>
#include <cstring>

#include "desktop/desktop.h"
#include "pm/messages.h"
#include "pm/placement.h"
#include "pm/switch_list.h"
#include "pm/window_manager.h"
#include "pm/window_tree.h"

using namespace os2::pm;

namespace {

// A top-level window that can take activation: shown and not minimized.
bool can_take_activation(HWND hwnd) {
  SWP swp;
  return query_window_pos(hwnd, swp) && (swp.fl & SWP_SHOW) && !(swp.fl & SWP_MINIMIZE);
}

// The next (or previous) top-level window in z-order that could take
// activation, starting from the top-level window of hwnd.
HWND next_top(HWND hwnd, bool below) {
  HWND top = wm().top_level_of(hwnd);
  auto order = top_level_z_order();  // topmost first
  auto it = std::find(order.begin(), order.end(), top);
  // A window under the object window has no top-level ancestor, so top is 0. That is never in the
  // list, because top_level_z_order leaves out zero handles.
  if (it == order.end()) return 0;
  if (below) {
    // Both loops step before they test, so the starting window is never returned. With the order
    // A, B, C and a start at B, this one tries C and the other tries A.
    for (++it; it != order.end(); ++it)
      if (can_take_activation(*it)) return *it;
  } else {
    while (it != order.begin())
      if (can_take_activation(*--it)) return *it;
  }
  return 0;
}

// The list is topmost first, so a step of +1 goes down: among A, B, C the sibling of B is C for +1
// and A for -1. There is no wrap-around; past either end the answer is 0. For a top-level window
// the list also holds foreign frames.
HWND sibling(const Window& w, int step) {
  WindowPtr parent = wm().find(w.parent);
  if (!parent) return 0;
  auto kids = children_in_z_order(*parent);
  auto it = std::find(kids.begin(), kids.end(), w.hwnd);
  if (it == kids.end()) return 0;
  if (step > 0) return (it + 1) == kids.end() ? 0 : *(it + 1);
  return it == kids.begin() ? 0 : *(it - 1);
}

// Runs under the manager's lock, taken by WinQueryWindow. A result of 0 from a known command just
// means there is no such window; only an unknown command reports an error.
HWND query_relation(const Window& w, LONG cmd) {
  switch (cmd) {
    case QW_NEXT: return sibling(w, +1);
    case QW_PREV: return sibling(w, -1);
    case QW_TOP: {
      // For the desktop this list comes from the desktop's stacking order rather than from the
      // children field, so a foreign frame can be the answer.
      auto kids = children_in_z_order(w);
      return kids.empty() ? 0 : kids.front();
    }
    case QW_BOTTOM: {
      auto kids = children_in_z_order(w);
      return kids.empty() ? 0 : kids.back();
    }
    case QW_OWNER: return w.owner;
    case QW_PARENT: return w.parent;
    case QW_NEXTTOP: return next_top(w.hwnd, true);
    case QW_PREVTOP: return next_top(w.hwnd, false);
    // The owner counts only if it has the same parent as this window. It is looked up first
    // because w.owner is a bare handle that may no longer name a window.
    case QW_FRAMEOWNER: return w.owner && wm().find(w.owner) && wm().find(w.owner)->parent == w.parent ? w.owner : 0;
  }
  return fail(PMERR_INVALID_PARAMETER, HWND{0});
}

}  // namespace

extern "C" {

HWND APIENTRY WinQueryWindow(HWND hwnd, LONG cmd) {
  WindowPtr w = wm().find(hwnd);
  if (!w) return fail(PMERR_INVALID_HWND, HWND{0});
  std::lock_guard guard(wm().lock());
  return query_relation(*w, cmd);
}

HWND APIENTRY WinWindowFromID(HWND hwndParent, ULONG id) {
  WindowPtr parent = wm().find(hwndParent);
  if (!parent) return fail(PMERR_INVALID_HWND, HWND{0});
  std::lock_guard guard(wm().lock());
  // Only direct children are searched, topmost first, so of several with the same id the topmost
  // is found. Foreign frames are not linked into the desktop's children and are not found here.
  // Stored ids have 16 bits, so a larger id matches nothing.
  for (HWND kid : parent->children)
    if (WindowPtr k = wm().find_ours(kid); k && k->id == id) return kid;
  return 0;
}

BOOL APIENTRY WinIsChild(HWND hwnd, HWND hwndParent) {
  if (!wm().find(hwnd)) return FALSE;
  // A window counts as its own child here, which is_descendant alone would deny.
  return hwnd == hwndParent || wm().is_descendant(hwnd, hwndParent);
}

BOOL APIENTRY WinIsWindow(HAB, HWND hwnd) { return wm().find(hwnd) != nullptr; }

BOOL APIENTRY WinIsWindowVisible(HWND hwnd) {
  WindowPtr w = wm().find(hwnd);
  if (!w) return FALSE;
  // The record of a foreign window does not carry its visibility, so the desktop is asked; a
  // program that has gone counts as hidden.
  if (w->kind == WindowKind::kForeign) {
    auto program = os2::desktop::desktop().foreign_program(w->desktop_id);
    return program && program->visible;
  }
  std::lock_guard guard(wm().lock());
  // One hidden ancestor is enough: a button with WS_VISIBLE inside a hidden frame gives FALSE. The
  // walk ends at the desktop or object window, which therefore answer TRUE themselves.
  for (; w && w->kind == WindowKind::kNormal; w = wm().find(w->parent))
    if (!w->visible()) return FALSE;
  return TRUE;
}

BOOL APIENTRY WinIsWindowEnabled(HWND hwnd) {
  WindowPtr w = wm().find(hwnd);
  if (!w) return FALSE;
  std::lock_guard guard(wm().lock());
  // Only the window's own bit counts; a disabled parent does not make its children report as
  // disabled.
  return !(w->style & WS_DISABLED);
}

BOOL APIENTRY WinEnableWindow(HWND hwnd, BOOL fEnable) {
  WindowPtr w = wm().find_ours(hwnd);
  if (!w) return fail(PMERR_INVALID_HWND, FALSE);
  bool changed;
  {
    std::lock_guard guard(wm().lock());
    bool enabled = !(w->style & WS_DISABLED);
    // Any nonzero BOOL means enable, so it is reduced to a bool first; a raw 2 would differ from
    // an enabled window's true and look like a change.
    changed = enabled != static_cast<bool>(fEnable);
    if (fEnable)
      w->style &= ~WS_DISABLED;
    else
      w->style |= WS_DISABLED;
  }
  // Sent after the lock is released, since it runs the window procedure, and only when the state
  // really changed.
  if (changed) send_message(hwnd, WM_ENABLE, MPFROMSHORT(fEnable ? TRUE : FALSE), nullptr);
  return TRUE;
}

LONG APIENTRY WinQueryWindowTextLength(HWND hwnd) {
  WindowPtr w = wm().find(hwnd);
  if (!w) return fail(PMERR_INVALID_HWND, LONG{0});
  // A foreign title is kept by the desktop, not in w->text. Either way the length leaves out the
  // terminating null, so a buffer needs one byte more.
  if (w->kind == WindowKind::kForeign) {
    auto program = os2::desktop::desktop().foreign_program(w->desktop_id);
    return program ? static_cast<LONG>(program->title.size()) : 0;
  }
  std::lock_guard guard(wm().lock());
  return static_cast<LONG>(w->text.size());
}

LONG APIENTRY WinQueryWindowText(HWND hwnd, LONG cchBufferMax, PCHAR pchBuffer) {
  WindowPtr w = wm().find(hwnd);
  if (!w) return fail(PMERR_INVALID_HWND, LONG{0});
  if (cchBufferMax <= 0 || !pchBuffer) return 0;
  std::string text;
  if (w->kind == WindowKind::kForeign) {
    if (auto program = os2::desktop::desktop().foreign_program(w->desktop_id)) text = program->title;
  } else {
    // The text is copied under the lock, and the caller's buffer is filled from the copy after it
    // is released.
    std::lock_guard guard(wm().lock());
    text = w->text;
  }
  // One byte is kept for the terminator: "Editor" with a buffer of 5 gives min(6, 4) = 4, so
  // "Edit" is stored and 4 returned. The size is at least 1 here, so the subtraction cannot go
  // below zero.
  size_t n = std::min(text.size(), static_cast<size_t>(cchBufferMax - 1));
  std::memcpy(pchBuffer, text.data(), n);
  pchBuffer[n] = '\0';
  return static_cast<LONG>(n);
}

BOOL APIENTRY WinSetWindowText(HWND hwnd, PCSZ pszText) {
  return os2::pm::guarded(BOOL{FALSE}, [&]() -> BOOL {
    if (!wm().find_ours(hwnd)) return fail(PMERR_INVALID_HWND, FALSE);
    // As PM does, the window itself takes the text (WinDefWindowProc stores it).
    std::string text = pszText ? pszText : "";
    // The parameters point into the local string, which lives until send_message has returned the
    // procedure's answer. That answer decides the result, so a subclass procedure can refuse the
    // text.
    WNDPARAMS params{WPM_TEXT | WPM_CCHTEXT, static_cast<ULONG>(text.size()), text.data()};
    return send_message(hwnd, WM_SETWINDOWPARAMS, &params, nullptr) ? TRUE : FALSE;
  });
}

LONG APIENTRY WinQueryClassName(HWND hwnd, LONG cchMax, PCHAR pch) {
  // Desktop, object and foreign records have no window_class, so find_ours has to turn them away
  // before the name is read. A predefined class is reported by its "#n" key.
  WindowPtr w = wm().find_ours(hwnd);
  if (!w) return fail(PMERR_INVALID_HWND, LONG{0});
  if (cchMax <= 0 || !pch) return 0;
  const std::string& name = w->window_class->name;
  size_t n = std::min(name.size(), static_cast<size_t>(cchMax - 1));
  std::memcpy(pch, name.data(), n);
  pch[n] = '\0';
  return static_cast<LONG>(n);
}

BOOL APIENTRY WinSetParent(HWND hwnd, HWND hwndNewParent, BOOL fRedraw) {
  WindowPtr w = wm().find_ours(hwnd);
  WindowPtr np = wm().find(hwndNewParent);
  if (!w || !np || np->kind == WindowKind::kForeign) return fail(PMERR_INVALID_HWND, FALSE);
  // A parent at or below the window itself would close the parent chain into a loop, and walks
  // such as is_descendant would never end.
  if (hwndNewParent == hwnd || wm().is_descendant(hwndNewParent, hwnd)) return fail(PMERR_INVALID_PARAMETER, FALSE);
  {
    std::lock_guard guard(wm().lock());
    // Top-level windows keep their surfaces; moving one into or out of the
    // desktop is not supported.
    if (w->top_level() != (hwndNewParent == HWND_DESKTOP)) return fail(PMERR_NOT_SUPPORTED, FALSE);
    // The old list is found through w->parent, so the unlinking has to come before that field
    // changes. The window becomes the new parent's topmost child and keeps its x and y, now
    // measured from the new parent.
    if (WindowPtr old = wm().find(w->parent)) unlink_child(*old, hwnd);
    w->parent = hwndNewParent;
    link_child(*np, hwnd, HWND_TOP);
  }
  if (fRedraw) WinInvalidateRect(hwnd, nullptr, TRUE);
  return TRUE;
}

BOOL APIENTRY WinSetOwner(HWND hwnd, HWND hwndNewOwner) {
  WindowPtr w = wm().find_ours(hwnd);
  // An owner of 0 is valid and clears the link. Parent and z-order stay as they are.
  if (!w || (hwndNewOwner && !wm().find(hwndNewOwner))) return fail(PMERR_INVALID_HWND, FALSE);
  std::lock_guard guard(wm().lock());
  w->owner = hwndNewOwner;
  return TRUE;
}

}  // extern "C"
