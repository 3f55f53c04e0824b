// The shell host's request handling; see host_requests.h.
#include "host_requests.h"

#include "wps/shell_classes.h"

namespace os2::wps {

// Stop and QueryObject are answered first because they need no object handle. The other commands
// need a node with a face; without one the answer is 0, which a caller cannot tell from a count of
// no views.
ULONG HostRequests::handle(const HostCall& call) {
  if (call.command == HostCommand::Stop) return WinPostQueueMsg(m_hmq, WM_QUIT, nullptr, nullptr) ? TRUE : FALSE;
  if (call.command == HostCommand::QueryObject) {
    ObjectNode* node = m_store.from_name(call.text);
    return node ? m_store.handle_of(*node) : 0;
  }
  ObjectNode* node = m_store.from_handle(call.handle);
  if (!node || !node->face) return 0;
  switch (call.command) {
    case HostCommand::SetObjectData: return _wpSetup(node->face, const_cast<char*>(call.text.c_str()));
    case HostCommand::CloseViews: return m_views.close_views(*node);
    case HostCommand::CountViews: return m_views.count_views(*node);
    case HostCommand::QueryRecord: return record_of(*node);
    default: return 0;
  }
}

// The object's record in the open contents view of its folder.
ULONG HostRequests::record_of(ObjectNode& object) {
  ObjectNode* folder = m_store.folder_of(object);
  if (!folder) return 0;
  // The folder may have several views open, so a view that gives 0 for the object is passed over
  // and the first non-zero record is returned.
  for (PVIEWITEM item = m_store.find_view_item(*folder, VIEW_ANY, nullptr); item;
       item = m_store.find_view_item(*folder, VIEW_ANY, item))
    if (ULONG record = m_store.records().record_of(&object, item->handle)) return record;
  return 0;
}

}  // namespace os2::wps
