// The Objects page's list routines: the object list box to an ObjectList
// and back. Item text = the name shown, item handle = the object handle.
#include <stdlib.h>
#include <string.h>

#include "list_box_routines.h"
#include "vintrel.h"

BOOL StoreObjectList(HWND listBox, PCONFIGBLOCK objects) {
  SHORT count = (SHORT)SHORT1FROMMR(WinSendMsg(listBox, LM_QUERYITEMCOUNT, 0, 0));
  if (count <= 0) {
    FreeBlock(objects);  // an empty box: no block at all
    return TRUE;
  }
  // Built before the old list is freed, so a failed allocation keeps it.
  ULONG size = (ULONG)count * sizeof(HOBJECT);
  PBYTE data = (PBYTE)calloc(size, 1);
  if (data == NULL) return FALSE;
  for (SHORT i = 0; i < count; i++) {
    HOBJECT object = (HOBJECT)LONGFROMMR(WinSendMsg(listBox, LM_QUERYITEMHANDLE, MPFROMSHORT(i), 0));
    memcpy(data + (ULONG)i * sizeof(HOBJECT), &object, sizeof(HOBJECT));
  }
  FreeBlock(objects);
  objects->data = data;
  objects->size = size;
  return TRUE;
}

LONG AppendObject(HWND listBox, PCSZ text, HOBJECT object) {
  SHORT index = (SHORT)SHORT1FROMMR(WinSendMsg(listBox, LM_INSERTITEM, MPFROMSHORT(LIT_END), (MPARAM)text));
  if (index == LIT_ERROR || index == LIT_MEMERROR) return index;
  WinSendMsg(listBox, LM_SETITEMHANDLE, MPFROMSHORT(index), MPFROMLONG(object));
  return index;
}

void RemoveItemsFrom(HWND listBox, LONG first) {
  if (first < 0) return;
  SHORT count = (SHORT)SHORT1FROMMR(WinSendMsg(listBox, LM_QUERYITEMCOUNT, 0, 0));
  for (LONG i = count - 1; i >= first; i--) WinSendMsg(listBox, LM_DELETEITEM, MPFROMSHORT(i), 0);
}

void LoadObjectList(HWND page, ULONG id, const CONFIGBLOCK* objects) {
  HWND listBox = WinWindowFromID(page, id);
  WinSendMsg(listBox, LM_DELETEALL, 0, 0);
  for (ULONG i = 0, n = ObjectCount(objects); i < n; i++) {
    HOBJECT object;
    memcpy(&object, objects->data + i * sizeof(HOBJECT), sizeof(HOBJECT));
    CHAR name[OBJECT_NAME_SIZE] = "";
    QueryPathTitle(object, FALSE, FALSE, name);
    name[OBJECT_NAME_SIZE - 1] = 0;
    // Objects without a text (no agent, a deleted object) are not listed.
    if (name[0] != 0) AppendObject(listBox, name, object);
  }
}
