// The position and trigger-state selector that the Window List and Objects
// pages share: which entry of CornerConfig a page edits, and the handling
// of its radio buttons and trigger check boxes. Each page keeps its own
// position and refreshing flag (notebook.h); EditTriggerState is common.
#pragma once

#include <os2.h>

#include "corner_config.h"

// TriggerState bit of a trigger check box (503..508), else 0.
BYTE TriggerBit(ULONG id);

// Sets the six trigger check boxes from EditTriggerState, in the order
// 506, 507, 508, 503, 504, 505 (the refresh's first step).
void SetTriggerBoxes(HWND page);

// A selector notification (already known not to come from the page's own
// refresh): a position button (200..208, and 209/210 when withFloats)
// makes its id the page's position; a trigger box moves its check into
// EditTriggerState. Either way the page is sent UM_REFRESH. FALSE when the
// id is no selector control of the page.
BOOL SelectorControl(HWND page, ULONG id, PULONG position, BOOL withFloats);

// The end of WM_INITDLG: checks button 200, which matches the starting
// position, then sends the page its first UM_REFRESH.
void SelectorStart(HWND page);
