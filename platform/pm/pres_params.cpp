// See pres_params.h. Setting a parameter sends WM_PRESPARAMCHANGED (mp1 the
// id) to the window and to every descendant that inherits it.
#include "pm/pres_params.h"

#include <cstring>

#include "pm/messages.h"
#include "pm/window_manager.h"

namespace os2::pm {

namespace {

// Lists parents before their children. A child with its own value is skipped along with its whole
// subtree, because everything below it resolves to that value or a nearer one. The caller holds
// the window lock during the walk.
void collect_inheritors(HWND hwnd, ULONG id, std::vector<HWND>& out) {
  WindowPtr w = wm().find_ours(hwnd);
  if (!w) return;
  for (HWND kid : w->children) {
    WindowPtr k = wm().find_ours(kid);
    if (!k || k->pres_params.count(id)) continue;  // has its own value
    out.push_back(kid);
    collect_inheritors(kid, id, out);
  }
}

// A zero-length value still makes an entry, so it counts as the window's own and hides an
// inherited one. A window that is gone is silently ignored.
void store(HWND hwnd, ULONG id, const BYTE* bytes, ULONG cb) {
  std::lock_guard guard(wm().lock());
  if (WindowPtr w = wm().find_ours(hwnd)) w->pres_params[id].assign(bytes, bytes + cb);
}

}  // namespace

void apply_create_pres_params(HWND hwnd, const PRESPARAMS* params) {
  // Walk the PARAM records, each id, cb and cb bytes, within params->cb.
  const BYTE* p = reinterpret_cast<const BYTE*>(params->aparam);
  const BYTE* end = p + params->cb;
  while (end - p >= static_cast<ptrdiff_t>(2 * sizeof(ULONG))) {
    ULONG id, cb;
    // Copied bytewise because a value of odd length leaves the next header unaligned: a cb of 5
    // puts the next id 13 bytes after this one.
    std::memcpy(&id, p, sizeof id);
    std::memcpy(&cb, p + sizeof id, sizeof cb);
    p += 2 * sizeof(ULONG);
    if (cb > static_cast<ULONG>(end - p)) break;  // a truncated record ends the list
    store(hwnd, id, p, cb);
    p += cb;
  }
}

std::optional<std::vector<BYTE>> find_pres_param(HWND hwnd, ULONG id, bool inherit) {
  std::lock_guard guard(wm().lock());
  // The climb ends at the first handle find_ours does not know. The value is returned as a copy,
  // so it stays valid once the lock is released.
  for (WindowPtr w = wm().find_ours(hwnd); w; w = wm().find_ours(w->parent)) {
    if (auto it = w->pres_params.find(id); it != w->pres_params.end()) return it->second;
    if (!inherit) break;
  }
  return std::nullopt;
}

}  // namespace os2::pm

extern "C" {

BOOL APIENTRY WinSetPresParam(HWND hwnd, ULONG id, ULONG cbParam, PVOID pbParam) {
  return os2::pm::guarded(BOOL{FALSE}, [&]() -> BOOL {
    using namespace os2::pm;
    if (!wm().find_ours(hwnd)) return fail(PMERR_INVALID_HWND, FALSE);
    if (cbParam && !pbParam) return fail(PMERR_INVALID_PARAMETER, FALSE);
    store(hwnd, id, static_cast<const BYTE*>(pbParam), cbParam);
    std::vector<HWND> notify{hwnd};
    {
      std::lock_guard guard(wm().lock());
      collect_inheritors(hwnd, id, notify);
    }
    // Sent after the lock is released and from a finished list, so a handler may change the window
    // tree without disturbing this loop.
    for (HWND h : notify) send_message(h, WM_PRESPARAMCHANGED, MPFROMLONG(id), nullptr);
    return TRUE;
  });
}

ULONG APIENTRY WinQueryPresParam(HWND hwnd, ULONG id1, ULONG id2, PULONG pulId, ULONG cbBuf, PVOID pbBuf, ULONG fs) {
  using namespace os2::pm;
  if (!wm().find_ours(hwnd)) return fail(PMERR_INVALID_HWND, ULONG{0});
  bool inherit = !(fs & QPF_NOINHERIT);
  // An inherited id1 wins over the window's own id2, since id1 is looked up through the whole
  // chain first.
  for (ULONG id : {id1, id2}) {
    if (!id) continue;
    auto value = find_pres_param(hwnd, id, inherit);
    if (!value) continue;
    // A short buffer truncates without an error: a 10-byte value with cbBuf 4 returns 4.
    ULONG n = std::min<ULONG>(cbBuf, static_cast<ULONG>(value->size()));
    if (n && pbBuf) std::memcpy(pbBuf, value->data(), n);
    if (pulId) *pulId = id;
    return n;
  }
  if (pulId) *pulId = 0;
  return 0;
}

}  // extern "C"
