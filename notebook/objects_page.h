// The Objects page's inner interface between its dialog procedure, the
// subclass of its object list box, and the list box's commands, drag and
// drop and pop-up menu.
#pragma once

#include <os2.h>

#include "corner_config.h"

// The ObjectList of (ObjectsPosition, EditTriggerState), looked up afresh.
PCONFIGBLOCK ObjectsEntry(void);

// The object list box's subclass; every message it does not take goes to
// the list box's previous procedure.
MRESULT EXPENTRY ObjectListBoxProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
void SubclassObjectList(HWND page);

// Commands 601 (Add data files through the file dialog) and 602 (Delete).
void ObjectsAdd(HWND listBox);
void ObjectsDelete(HWND listBox);

// DM_DRAGOVER's reply and DM_DROP's work; mp1 is the DRAGINFO.
MRESULT ObjectsDragOver(PDRAGINFO info);
void ObjectsDrop(HWND listBox, PDRAGINFO info);

// WM_CONTEXTMENU: the pop-up menu at (10, 10) for a keyboard request, else
// at the pointer position in mp1.
void ObjectsContextMenu(HWND listBox, MPARAM mp1, MPARAM mp2);
