// See drag_source.h.
#include "pm/drag/drag_source.h"

#include <map>
#include <mutex>

#include "dos/paths.h"
#include "pm/drag/draginfo_registry.h"
#include "pm/drag/item_wire.h"
#include "pm/drag/rmf.h"
#include "pm/drag/string_handles.h"
#include "pm/messages.h"
#include "pm/window_manager.h"

namespace os2::pm::drag {

namespace {

// Hands a source's drag information to the Desktop and keeps the calling thread dispatching
// messages until that drag's end is reported. DrgDrag enters the drag in g_drags under the number
// begin_drag gave it, wait_for_end checks that entry between messages, and own_drag_finished
// records the outcome there and posts a message so that a waiting loop looks again. The report can
// come on another thread, so g_mutex guards the table; it is never held while a message is
// dispatched.
struct OwnDrag {
  HWND source = 0;
  bool finished = false;
  bool taken = false;
};
std::mutex g_mutex;
std::map<uint64_t, OwnDrag> g_drags;  // by the Desktop's drag number

bool offers_files(const std::string& rmf) {
  auto entries = parse_rmf(rmf);
  return entries && offers(*entries, "DRM_OS2FILE", nullptr);
}

// A handle that yields no text travels as an empty string, so a missing name does not stop the
// drag.
WireItem wire_item(const DRAGITEM& item) {
  WireItem w;
  w.item_id = item.ulItemID;
  w.control = item.fsControl;
  w.supported_ops = item.fsSupportedOps;
  w.cx_offset = item.cxOffset;
  w.cy_offset = item.cyOffset;
  w.type = string_of(item.hstrType).value_or("");
  w.rmf = string_of(item.hstrRMF).value_or("");
  w.container = string_of(item.hstrContainerName).value_or("");
  w.source = string_of(item.hstrSourceName).value_or("");
  w.target = string_of(item.hstrTargetName).value_or("");
  return w;
}

// False means still running or not in the table; *taken is written only when the result is true.
bool finished(uint64_t id, bool* taken) {
  std::lock_guard lock(g_mutex);
  auto it = g_drags.find(id);
  if (it == g_drags.end() || !it->second.finished) return false;
  *taken = it->second.taken;
  return true;
}

// Dispatches messages until the drag is over. WM_QUIT ends the wait (the
// program's own loop still sees it); the drag then ends without us.
bool wait_for_end(HAB hab, uint64_t id) {
  QMSG qmsg;
  bool taken = false;
  while (!finished(id, &taken)) {
    if (!WinGetMsg(hab, &qmsg, 0, 0, 0)) {
      // WinGetMsg has already taken WM_QUIT off the queue, so it is posted again for the outer
      // loop.
      if (QueuePtr q = wm().queue_of_current_thread()) q->post(make_qmsg(0, WM_QUIT, nullptr, nullptr));
      break;
    }
    WinDispatchMsg(hab, &qmsg);
  }
  std::lock_guard lock(g_mutex);
  // After an early quit the entry goes too: a late report then finds nothing and posts nothing,
  // and taken is still false, so DrgDrag returns 0.
  g_drags.erase(id);
  return taken;
}

}  // namespace

std::optional<desktop::DragContent> drag_content(const DRAGINFO* info) {
  auto& registry = DraginfoRegistry::instance();
  WireDrag drag;
  drag.operation = info->usOperation;
  desktop::DragContent content;
  for (ULONG i = 0, n = registry.item_count(info); i < n; ++i) {
    WireItem item = wire_item(*registry.item(info, i));
    // The two names are joined as they stand, so the container must bring its own backslash:
    // "C:\docs\" and "a.txt" give "C:\docs\a.txt". An item without a host path still travels in
    // the serialized items.
    if (offers_files(item.rmf))
      if (auto path = host_path_from_os2(item.container + item.source)) content.paths.push_back(path->string());
    drag.items.push_back(std::move(item));
  }
  auto bytes = serialize_drag(drag);
  if (!bytes) return std::nullopt;
  content.items = std::move(*bytes);
  return content;
}

void own_drag_finished(const desktop::DragFinished& e) {
  HWND source = 0;
  {
    std::lock_guard lock(g_mutex);
    auto it = g_drags.find(e.drag);
    if (it == g_drags.end()) return;
    it->second.finished = true;
    it->second.taken = e.taken;
    source = it->second.source;
  }
  WinPostMsg(source, WM_NULL, nullptr, nullptr);  // wakes DrgDrag's wait
}

}  // namespace os2::pm::drag

using os2::pm::fail;
using os2::pm::guarded;

extern "C" HWND APIENTRY DrgDrag(HWND hwndSource, PDRAGINFO pdinfo, PDRAGIMAGE, ULONG, LONG, PVOID) {
  using namespace os2::pm::drag;
  return guarded(HWND{0}, [&]() -> HWND {
    HAB hab = WinQueryAnchorBlock(hwndSource);
    if (!hab || !WinIsWindow(hab, hwndSource)) return fail(PMERR_INVALID_HWND, HWND{0});
    if (!DraginfoRegistry::instance().is_live(pdinfo)) return fail(PMERR_INVALID_PARAMETER, HWND{0});
    pdinfo->hwndSource = hwndSource;
    auto content = drag_content(pdinfo);
    if (!content) return fail(PMERR_INVALID_PARAMETER, HWND{0});
    // Registered before the drag starts: its end may come on another thread
    // before begin_drag returns here.
    std::unique_lock lock(g_mutex);
    uint64_t id = os2::desktop::desktop().begin_drag(*content);
    if (!id) return HWND{0};
    g_drags[id].source = hwndSource;
    // wait_for_end takes this same non-recursive mutex, so holding it any longer would deadlock.
    lock.unlock();
    return wait_for_end(hab, id) ? HWND_DESKTOP : HWND{0};
  });
}
