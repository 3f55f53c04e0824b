// Drag and drop onto the Objects page's object list: data files
// ("DRM_OS2FILE") are added by their full name, Workplace Shell objects
// ("DRM_OBJECT") through VINTREL's agent by their path and title.
#include <string.h>

#include "list_box_routines.h"
#include "objects_page.h"
#include "vintrel.h"

static_assert(OBJECT_NAME_SIZE == QPT_BUFFER_SIZE, "the name buffer takes QueryPathTitle's whole answer");

static BOOL OffersFile(PDRAGITEM item) { return DrgVerifyRMF(item, "DRM_OS2FILE", NULL); }
static BOOL OffersObject(PDRAGITEM item) { return DrgVerifyRMF(item, "DRM_OBJECT", NULL); }

MRESULT ObjectsDragOver(PDRAGINFO info) {
  // Without the drag information nothing can be judged; the next drag-over
  // may tell more.
  if (!DrgAccessDraginfo(info)) return MRFROM2SHORT(DOR_NODROP, DO_COPY);
  USHORT answer = DOR_DROP;  // a drag without items may be dropped
  for (ULONG i = 0, n = DrgQueryDragitemCount(info); i < n; i++) {
    PDRAGITEM item = DrgQueryDragitemPtr(info, i);
    if (item == NULL || (!OffersFile(item) && !OffersObject(item))) answer = DOR_NEVERDROP;
  }
  DrgFreeDraginfo(info);
  return MRFROM2SHORT(answer, DO_COPY);
}

// The dropped file's full name: its container name (which ends with a
// backslash) directly followed by its source name. A name that does not fit
// the buffer whole is refused (name left empty) rather than cut, since a
// cut name would stand for another file or none.
static void DroppedFileName(PDRAGITEM item, PSZ name) {
  ULONG container = DrgQueryStrNameLen(item->hstrContainerName);
  ULONG source = DrgQueryStrNameLen(item->hstrSourceName);
  name[0] = 0;
  if (container + source + 1 > OBJECT_NAME_SIZE) return;
  ULONG got = DrgQueryStrName(item->hstrContainerName, OBJECT_NAME_SIZE, name);
  if (got > container) got = container;
  name[got] = 0;
  DrgQueryStrName(item->hstrSourceName, OBJECT_NAME_SIZE - got, name + got);
  name[OBJECT_NAME_SIZE - 1] = 0;
}

// The text and handle of one item; an empty name means it is not added.
static HOBJECT DroppedObject(PDRAGITEM item, PSZ name) {
  name[0] = 0;
  if (OffersFile(item)) {  // an item that offers both is taken as a file
    DroppedFileName(item, name);
    return name[0] ? WinQueryObject(name) : NULLHANDLE;
  }
  if (!OffersObject(item)) return NULLHANDLE;
  HOBJECT object = HObjectFromID(item->ulItemID, TRUE);
  if (object != NULLHANDLE) QueryPathTitle(object, FALSE, FALSE, name);
  name[OBJECT_NAME_SIZE - 1] = 0;
  return object;
}

void ObjectsDrop(HWND listBox, PDRAGINFO info) {
  if (!DrgAccessDraginfo(info)) return;
  for (ULONG i = 0, n = DrgQueryDragitemCount(info); i < n; i++) {
    PDRAGITEM item = DrgQueryDragitemPtr(info, i);
    if (item == NULL) continue;
    CHAR name[OBJECT_NAME_SIZE];
    HOBJECT object = DroppedObject(item, name);
    if (name[0] == 0) continue;
    LONG index = AppendObject(listBox, name, object);
    if (index < 0) continue;
    // Once per added item; an item whose list cannot be stored goes again.
    if (!StoreObjectList(listBox, ObjectsEntry())) RemoveItemsFrom(listBox, index);
  }
  DrgFreeDraginfo(info);
}
