// Window classes, creation and destruction: WinRegisterClass,
// WinCreateWindow, WinDestroyWindow.
//
// Creation sends WM_CREATE (mp1 the control data, mp2 the CREATESTRUCT);
// a TRUE answer destroys the window again and WinCreateWindow returns 0.
// A window created with a size then gets WM_SIZE, and a visible one is
// invalidated. Destruction sends WM_DESTROY to the window first and then to
// its children, top child first, as PM does; only then do the handles go.

#include "pm/activation.h"
#include "pm/messages.h"
#include "pm/paint.h"
#include "pm/pres_params.h"
#include "pm/switch_list.h"
#include "pm/window_manager.h"
#include "pm/window_tree.h"

using namespace os2::pm;

namespace {

struct NewWindow {
  HWND parent, owner, insert_behind;
  std::shared_ptr<WindowClass> cls;
  ULONG style, id;
  PCSZ text;
  LONG x, y, cx, cy;
};

// Makes the window object and links it in; no messages yet.
WindowPtr build_window(const NewWindow& n, const QueuePtr& queue) {
  auto w = std::make_shared<Window>();
  w->window_class = n.cls;
  w->proc = n.cls->proc;
  w->queue = queue;
  w->parent = n.parent;
  w->owner = n.owner;
  w->style = n.style;
  w->id = static_cast<USHORT>(n.id);
  w->text = n.text ? n.text : "";
  w->x = n.x;
  w->y = n.y;
  w->cx = n.cx;
  w->cy = n.cy;
  w->words.assign(n.cls->window_data, 0);
  std::lock_guard guard(wm().lock());
  wm().add(w);
  // A frame is known by its class before WM_CREATE marks it, and its
  // surface must be made as a managed window, not as a pop-up: the X
  // window's override-redirect attribute is fixed at creation.
  w->is_frame = n.cls->name == class_key(WC_FRAME);
  if (w->top_level()) {
    w->desktop_id = os2::desktop::desktop().create_surface(surface_info(*w));
    wm().bind_desktop_id(w->desktop_id, w->hwnd);
    if (n.insert_behind == HWND_BOTTOM)
      os2::desktop::desktop().restack(w->desktop_id, os2::desktop::StackPlace::kBottom, 0);
  }
  if (WindowPtr parent = wm().find(n.parent)) link_child(*parent, w->hwnd, n.insert_behind);
  return w;
}

HWND create_window(const NewWindow& n, PVOID ctl_data, PVOID pres_params) {
  QueuePtr queue = wm().queue_of_current_thread();
  if (!queue) return fail(PMERR_NO_MSG_QUEUE, HWND{0});
  WindowPtr parent = wm().find(n.parent);
  if (!parent || parent->kind == WindowKind::kForeign) return fail(PMERR_INVALID_HWND, HWND{0});
  if (n.owner && !wm().find(n.owner)) return fail(PMERR_INVALID_HWND, HWND{0});

  WindowPtr w = build_window(n, queue);
  HWND hwnd = w->hwnd;
  if (pres_params) apply_create_pres_params(hwnd, static_cast<const PRESPARAMS*>(pres_params));

  CREATESTRUCT cs{pres_params, ctl_data, n.id, n.insert_behind, n.owner, n.cy, n.cx, n.y, n.x, n.style,
                  n.text, n.cls->name.c_str(), n.parent};
  if (send_message(hwnd, WM_CREATE, ctl_data, &cs)) {
    WinDestroyWindow(hwnd);
    return fail(PMERR_INVALID_PARAMETER, HWND{0});
  }
  if (!wm().find_ours(hwnd)) return 0;  // destroyed itself in WM_CREATE
  if (n.cx || n.cy) send_message(hwnd, WM_SIZE, MPFROM2SHORT(0, 0), MPFROM2SHORT(n.cx, n.cy));
  if (n.style & WS_VISIBLE) invalidate_window(hwnd, nullptr, true);
  return hwnd;
}

// Every window of the subtree, the root first and each child before its
// own children (the WM_DESTROY order).
void collect_subtree(HWND hwnd, std::vector<HWND>& out) {
  out.push_back(hwnd);
  std::vector<HWND> kids;
  {
    std::lock_guard guard(wm().lock());
    if (WindowPtr w = wm().find_ours(hwnd)) kids = w->children;
  }
  for (HWND kid : kids) collect_subtree(kid, out);
}

void release_window(HWND hwnd) {
  WindowPtr w;
  {
    std::lock_guard guard(wm().lock());
    w = wm().find_ours(hwnd);
    if (!w) return;
    if (WindowPtr parent = wm().find(w->parent)) unlink_child(*parent, hwnd);
    wm().remove(hwnd);
    if (w->desktop_id) {
      wm().unbind_desktop_id(w->desktop_id);
      os2::desktop::desktop().destroy_surface(w->desktop_id);
    }
  }
  if (QueuePtr q = w->queue.lock()) q->drop_window(hwnd);
  if (w->switch_entry) remove_switch_entry(w->switch_entry);
}

}  // namespace

extern "C" {

BOOL APIENTRY WinRegisterClass(HAB, PCSZ pszClassName, PFNWP pfnWndProc, ULONG flStyle, ULONG cbWindowData) {
  bool predefined = (reinterpret_cast<uintptr_t>(pszClassName) >> 16) == 0xffff;
  if (!pszClassName || (!predefined && !*pszClassName))
    return fail(PMERR_INVALID_PARAMETER, FALSE);
  auto cls = std::make_shared<WindowClass>();
  cls->name = class_key(pszClassName);
  cls->proc = pfnWndProc;
  cls->style = flStyle;
  cls->window_data = cbWindowData;
  return wm().register_class(cls->name, cls);
}

HWND APIENTRY WinCreateWindow(HWND hwndParent, PCSZ pszClass, PCSZ pszName, ULONG flStyle, LONG x, LONG y, LONG cx,
                              LONG cy, HWND hwndOwner, HWND hwndInsertBehind, ULONG id, PVOID pCtlData,
                              PVOID pPresParams) {
  return os2::pm::guarded(HWND{0}, [&]() -> HWND {
    auto cls = wm().find_class(class_key(pszClass));
    if (!cls) return fail(PMERR_CLASS_NOT_FOUND, HWND{0});
    NewWindow n{hwndParent, hwndOwner, hwndInsertBehind, cls, flStyle | (cls->style & (CS_CLIPCHILDREN | CS_CLIPSIBLINGS)),
                id,         pszName,   x,                y,   cx,  cy};
    return create_window(n, pCtlData, pPresParams);
  });
}

BOOL APIENTRY WinDestroyWindow(HWND hwnd) {
  return os2::pm::guarded(BOOL{FALSE}, [&]() -> BOOL {
    WindowPtr w = wm().find_ours(hwnd);
    if (!w) return fail(PMERR_INVALID_HWND, FALSE);
    {
      std::lock_guard guard(wm().lock());
      if (w->destroyed) return TRUE;  // already on its way (destroyed from its own WM_DESTROY)
    }
    std::vector<HWND> doomed;
    collect_subtree(hwnd, doomed);
    hide_for_destruction(hwnd);
    for (HWND h : doomed) {
      std::lock_guard guard(wm().lock());
      if (WindowPtr d = wm().find_ours(h)) d->destroyed = true;
      forget_focus_and_activation(h);
    }
    for (HWND h : doomed) send_message(h, WM_DESTROY, nullptr, nullptr);
    // Children created during WM_DESTROY are swept up with the rest.
    doomed.clear();
    collect_subtree(hwnd, doomed);
    for (auto it = doomed.rbegin(); it != doomed.rend(); ++it) release_window(*it);
    return TRUE;
  });
}

}  // extern "C"
