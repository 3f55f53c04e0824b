// ApplyFloatList: resolve a float list into the hook's window array and
// stack those windows as one group behind the hook's element 0.
#include <os2.h>

#include "actions.h"
#include "engine_state.h"
#include "switch_list.h"

typedef struct _FLOATWALK {
  PHWND windows;
  LONG next;  // write position, from 1
} FLOATWALK;

static BOOL StoreFloatWindow(PSWENTRY entry, PVOID context) {
  FLOATWALK* walk = (FLOATWALK*)context;
  // The last element is kept for the ending 0.
  if (walk->next >= FLOAT_WINDOWS_CAPACITY - 1) return FALSE;
  HWND hwnd = entry->swctl.hwnd;
  walk->windows[walk->next] = hwnd;
  WinSetWindowPos(hwnd, walk->windows[walk->next - 1], 0, 0, 0, 0, SWP_ZORDER);
  walk->next++;
  return TRUE;
}

BOOL ApplyFloatList(const CONFIGBLOCK* titles, const CONFIGBLOCK* substrings, PHWND windows) {
  if (windows == NULL) return FALSE;
  LONG count = QuerySwitchListBuffer(Hab);
  if (count < 0) return FALSE;
  FLOATWALK walk = {windows, 1};
  ForEachMatch(count, titles, substrings, StoreFloatWindow, &walk);
  windows[walk.next] = NULLHANDLE;
  return TRUE;
}
