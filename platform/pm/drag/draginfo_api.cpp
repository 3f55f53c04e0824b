// The public calls on drag information blocks: allocation and items for a
// source, access, queries and release for a target.
#include <cstring>

#include "os2/drg.h"
#include "pm/drag/draginfo_registry.h"
#include "pm/drag/string_handles.h"
#include "pm/messages.h"

using os2::pm::fail;
using os2::pm::guarded;
using os2::pm::drag::DraginfoRegistry;

extern "C" {

// Each call here passes its block pointer to the registry, which holds all the state, and all but
// the item count turn a refusal into PMERR_INVALID_PARAMETER with a zero result. A source
// allocates a block and fills its items by index; a target takes access, reads the items and frees
// once for each access.
PDRAGINFO APIENTRY DrgAllocDraginfo(ULONG cditem) {
  return guarded(PDRAGINFO{nullptr}, [&] {
    PDRAGINFO info = DraginfoRegistry::instance().allocate(cditem, os2::pm::drag::SourceKind::kCaller);
    return info ? info : fail(PMERR_INVALID_PARAMETER, PDRAGINFO{nullptr});
  });
}

BOOL APIENTRY DrgAccessDraginfo(PDRAGINFO pdinfo) {
  return DraginfoRegistry::instance().access(pdinfo) ? TRUE : fail(PMERR_INVALID_PARAMETER, FALSE);
}

BOOL APIENTRY DrgFreeDraginfo(PDRAGINFO pdinfo) {
  return DraginfoRegistry::instance().release(pdinfo) ? TRUE : fail(PMERR_INVALID_PARAMETER, FALSE);
}

ULONG APIENTRY DrgQueryDragitemCount(PDRAGINFO pdinfo) { return DraginfoRegistry::instance().item_count(pdinfo); }

PDRAGITEM APIENTRY DrgQueryDragitemPtr(PDRAGINFO pdinfo, ULONG ulIndex) {
  PDRAGITEM item = DraginfoRegistry::instance().item(pdinfo, ulIndex);
  return item ? item : fail(PMERR_INVALID_PARAMETER, PDRAGITEM{nullptr});
}

BOOL APIENTRY DrgSetDragitem(PDRAGINFO pdinfo, PDRAGITEM pditem, ULONG cbBuffer, ULONG iItem) {
  // A larger buffer is accepted, but only the first sizeof(DRAGITEM) bytes are used.
  if (!pditem || cbBuffer < sizeof(DRAGITEM)) return fail(PMERR_INVALID_PARAMETER, FALSE);
  PDRAGITEM slot = DraginfoRegistry::instance().item(pdinfo, iItem);
  if (!slot) return fail(PMERR_INVALID_PARAMETER, FALSE);
  // The caller may pass a pointer it got from DrgQueryDragitemPtr, even this very slot, so the
  // copy must allow overlap. String handles are copied as values, not their strings.
  std::memmove(slot, pditem, sizeof(DRAGITEM));
  return TRUE;
}

BOOL APIENTRY DrgDeleteDraginfoStrHandles(PDRAGINFO pdinfo) {
  auto& registry = DraginfoRegistry::instance();
  if (!registry.is_live(pdinfo)) return fail(PMERR_INVALID_PARAMETER, FALSE);
  ULONG count = registry.item_count(pdinfo);
  for (ULONG i = 0; i < count; ++i) {
    PDRAGITEM item = registry.item(pdinfo, i);
    // Each registry call locks on its own, so another thread can free the block between the count
    // and this lookup.
    if (!item) break;
    // Handles already deleted (or never set) are passed over quietly.
    for (HSTR* h : {&item->hstrType, &item->hstrRMF, &item->hstrContainerName, &item->hstrSourceName,
                    &item->hstrTargetName}) {
      os2::pm::drag::delete_string(*h);
      *h = 0;
    }
  }
  return TRUE;
}

}  // extern "C"
