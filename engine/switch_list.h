// The process-wide SwitchListBuffer and the walk that matches switch-list
// titles against a TitleList and a SubstringList. SwitchToWindows, the float
// lists and the Window List page all use it.
#pragma once

#include <os2.h>

#include "corner_config.h"

extern PSWBLOCK SwitchListBuffer;
extern ULONG SwitchListBufferSize;  // allocated bytes

// Reads the switch list into SwitchListBuffer, growing it to twice what is
// needed when it is too small (it never shrinks). Returns the number of
// entries it holds, or -1 when no buffer could be obtained.
LONG QuerySwitchListBuffer(HAB hab);

// Called once for each matching step of an entry. Returning FALSE stops the
// walk.
typedef BOOL (*MATCHFN)(PSWENTRY entry, PVOID context);

// Walks count entries of SwitchListBuffer in order and, for each, the two
// lists in step: the k-th title (whole title, case-sensitive) is tried
// before the k-th substring (case-sensitive), and each step that matches
// calls fn once. Returns FALSE when fn stopped the walk.
BOOL ForEachMatch(LONG count, const CONFIGBLOCK* titles, const CONFIGBLOCK* substrings, MATCHFN fn,
                  PVOID context);
