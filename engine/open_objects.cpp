// OpenObjects: open a position's Workplace Shell objects, then keep the hook
// quiet for a while so the windows that open do not count as pointer events.
#include <os2.h>
#include <string.h>

#include "actions.h"
#include "engine_state.h"

BOOL OpenObjects(const CONFIGBLOCK* objects) {
  const HOBJECT* handles = (const HOBJECT*)objects->data;
  ULONG count = ObjectCount(objects);
  for (ULONG i = 0; i < count; i++) {
    HOBJECT handle;
    memcpy(&handle, &handles[i], sizeof(handle));  // the block need not be aligned
    WinSetObjectData(handle, "OPEN=DEFAULT");
  }
  if (SuspendFlag != NULL) *SuspendFlag = 1;
  WinStartTimer(Hab, ClientWindow, SUSPEND_TIMER_ID, SUSPEND_TIMEOUT);
  return TRUE;
}
