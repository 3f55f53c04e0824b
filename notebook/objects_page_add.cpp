// Add (command 601): data files chosen in the standard file dialog join the
// object list. Waits for the layer's file dialog; until then it only writes
// the list back.
#include "list_box_routines.h"
#include "objects_page.h"

void ObjectsAdd(HWND listBox) { StoreObjectList(listBox, ObjectsEntry()); }
