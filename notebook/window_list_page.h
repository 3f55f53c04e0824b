// The Window List page's inner interface between its dialog procedure and
// its commands and subclasses.
#pragma once

#include <os2.h>

#include "corner_config.h"

// The entry the page edits, looked up afresh at every use: the lists and
// options of (WindowListPosition, EditTriggerState), or the float list's
// single entry when a float position is chosen.
typedef struct _WINDOWLISTENTRY {
  PCONFIGBLOCK titles;
  PCONFIGBLOCK substrings;
  PBYTE options;
} WINDOWLISTENTRY;
WINDOWLISTENTRY WindowListEntry(void);

// Commands 400 (Add), 401 (Delete) and 509 (Refresh, also the start-up fill).
void SubstringAdd(HWND page);
void SubstringDelete(HWND page);
void RefreshSwitchList(HWND page);

// Subclasses of the substring entry field (Enter adds) and the substring
// list box (Delete deletes); each passes the rest to the previous procedure.
MRESULT EXPENTRY SubstringEntryProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
MRESULT EXPENTRY SubstringListBoxProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
void SubclassSubstringControls(HWND page);
