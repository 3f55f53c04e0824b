// See hooks.h. The most recently set hook runs first, as PM chains them. A
// hook that sends a message does not re-enter the hooks of the same kind
// on its thread.
#include "pm/hooks.h"

#include <algorithm>
#include <mutex>
#include <vector>

#include "desktop/desktop.h"
#include "pm/messages.h"
#include "pm/window_manager.h"

namespace os2::pm {

namespace {

struct Hook {
  HMQ hmq;  // 0: system-wide
  LONG kind;
  PFN proc;
  bool layer = false;  // set_layer_input_hook's
};

std::mutex g_hooks_mutex;
std::mutex g_watch_mutex;  // one change of the desktop's pointer watch at a time, the latest last
std::vector<Hook> g_hooks;  // newest last
thread_local bool t_in_send_hook = false;
thread_local bool t_in_input_hook = false;

std::vector<Hook> hooks_of(LONG kind) {
  std::lock_guard lock(g_hooks_mutex);
  std::vector<Hook> out;
  for (auto it = g_hooks.rbegin(); it != g_hooks.rend(); ++it)
    if (it->kind == kind) out.push_back(*it);
  return out;
}

// Hooks are stored as PFN and called as what they are; the detour through
// void(*)() is the sanctioned way between function pointer types.
template <typename T>
T as_hook(PFN proc) {
  return reinterpret_cast<T>(reinterpret_cast<void (*)()>(proc));
}

// The desktop follows the pointer over the whole screen only while an
// input hook watches it (its backend adds our own windows and drags).
void tell_desktop_of_input_hooks() {
  std::lock_guard watch(g_watch_mutex);
  bool any;
  {
    std::lock_guard lock(g_hooks_mutex);
    any = std::any_of(g_hooks.begin(), g_hooks.end(), [](const Hook& h) { return h.kind == HK_INPUT && !h.layer; });
  }
  desktop::desktop().watch_pointer(any);
}

HMQ resolve_hmq(HMQ hmq) {
  if (hmq != HMQ_CURRENT) return hmq;
  QueuePtr q = wm().queue_of_current_thread();
  return q ? q->handle() : 0;
}

}  // namespace

void call_send_hooks(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2, bool inter_task) {
  if (t_in_send_hook) return;
  auto hooks = hooks_of(HK_SENDMSG);
  if (hooks.empty()) return;
  QueuePtr target = wm().queue_of(hwnd);
  HMQ target_hmq = target ? target->handle() : 0;
  t_in_send_hook = true;
  SMHSTRUCT smh{mp2, mp1, msg, hwnd, 0};
  HAB hab = wm().anchor_of_current_thread();
  for (const Hook& h : hooks)
    if (h.hmq == 0 || h.hmq == target_hmq) as_hook<PFNSENDMSGHOOK>(h.proc)(hab, &smh, inter_task);
  t_in_send_hook = false;
}

bool call_input_hooks(QMSG& qmsg, HMQ target_queue) {
  if (t_in_input_hook) return false;
  auto hooks = hooks_of(HK_INPUT);
  if (hooks.empty()) return false;
  t_in_input_hook = true;
  HAB hab = wm().anchor_of_current_thread();
  bool swallowed = false;
  for (const Hook& h : hooks) {
    if (h.hmq != 0 && h.hmq != target_queue) continue;
    if (as_hook<PFNINPUTHOOK>(h.proc)(hab, &qmsg, PM_REMOVE)) {
      swallowed = true;
      break;
    }
  }
  t_in_input_hook = false;
  return swallowed;
}

void set_layer_input_hook(PFNINPUTHOOK hook) {
  auto plain = reinterpret_cast<void (*)()>(hook);  // the chain keeps every kind as a PFN
  std::lock_guard lock(g_hooks_mutex);
  g_hooks.push_back({0, HK_INPUT, reinterpret_cast<PFN>(plain), true});
}

}  // namespace os2::pm

extern "C" {

BOOL APIENTRY WinSetHook(HAB, HMQ hmq, LONG iHook, PFN pfnHook, HMODULE) {
  using namespace os2::pm;
  if (!pfnHook || (iHook != HK_INPUT && iHook != HK_SENDMSG)) return fail(PMERR_INVALID_HOOK, FALSE);
  HMQ resolved = resolve_hmq(hmq);
  if (hmq && !resolved) return fail(PMERR_INVALID_HMQ, FALSE);
  {
    std::lock_guard lock(g_hooks_mutex);
    g_hooks.push_back({resolved, iHook, pfnHook});
  }
  if (iHook == HK_INPUT) tell_desktop_of_input_hooks();
  return TRUE;
}

BOOL APIENTRY WinReleaseHook(HAB, HMQ hmq, LONG iHook, PFN pfnHook, HMODULE) {
  using namespace os2::pm;
  HMQ resolved = resolve_hmq(hmq);
  {
    std::lock_guard lock(g_hooks_mutex);
    auto it = std::find_if(g_hooks.rbegin(), g_hooks.rend(), [&](const Hook& h) {
      return h.hmq == resolved && h.kind == iHook && h.proc == pfnHook && !h.layer;
    });
    if (it == g_hooks.rend()) return fail(PMERR_INVALID_HOOK, FALSE);
    g_hooks.erase(std::next(it).base());
  }
  if (iHook == HK_INPUT) tell_desktop_of_input_hooks();
  return TRUE;
}

}  // extern "C"
