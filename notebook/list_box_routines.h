// Routines that move lists between the pages' list boxes and CornerConfig:
// multi-strings (TitleList, SubstringList) for the Window List page, object
// handles (ObjectList) for the Objects page. A list box is named by its
// dialog and control id.
#pragma once

#include <os2.h>

#include <string>

#include "corner_config.h"

// The text of one item of a list box ("" when there is none).
std::string ListItemText(HWND listBox, SHORT index);

// The largest multi-string the pages build, terminators included.
#define MAX_MULTISTRING 32767

// Every item's text, in list order, as a new multi-string in *list. The new
// block is built before the old one is freed: FALSE, with *list untouched,
// when it would pass MAX_MULTISTRING or cannot be allocated.
BOOL ListToMultiString(HWND dlg, ULONG id, PCONFIGBLOCK list);
// The same over the selected items only, in index order.
BOOL SelectionToMultiString(HWND dlg, ULONG id, PCONFIGBLOCK list);
// Empties the list box and appends each string of the list (none for an
// absent list).
void MultiStringToList(HWND dlg, ULONG id, const CONFIGBLOCK* list);
// Deselects every item, then selects for each string of the list the first
// item whose whole text equals it without regard to case.
void SelectMatching(HWND dlg, ULONG id, const CONFIGBLOCK* list);

// Refills the Window List page's switch-list box with the titles of the
// switch list, last entry at the top, keeping selected what was selected.
// The box stays as it was when the switch list cannot be read.
void FillSwitchListBox(HWND page, ULONG id);

// The name buffer of the Objects page: QueryPathTitle's answer or a dropped
// file's full name, its NUL included.
#define OBJECT_NAME_SIZE 520

// Writes the handles of the object list box into *objects (no block at all
// for an empty box). The new block is built before the old one is freed:
// FALSE, with *objects untouched, when it cannot be allocated.
BOOL StoreObjectList(HWND listBox, PCONFIGBLOCK objects);
// Empties the object list box and lists every object of *objects for which
// QueryPathTitle gives a text, with the object's handle as item handle.
void LoadObjectList(HWND page, ULONG id, const CONFIGBLOCK* objects);
// Appends an item with its object handle; the index, or LIT_ERROR/
// LIT_MEMERROR when the box refused it.
LONG AppendObject(HWND listBox, PCSZ text, HOBJECT object);
// Deletes the items from index first to the end: the undoing of appends
// whose ObjectList could not be stored, so that the box goes on mirroring it.
void RemoveItemsFrom(HWND listBox, LONG first);
