// Suspending and resuming the places, from the Options page or from
// another program through the command queue.
#include "suspend.h"

#include <stdio.h>

#include "corner_dispatch.h"
#include "engine_state.h"
#include "notebook.h"
#include "places_command.h"
#include "status_line.h"

BOOL PlacesSuspended;

void SuspendPlaces(BOOL suspend) {
  suspend = suspend ? TRUE : FALSE;
  if (suspend == PlacesSuspended) return;
  PlacesSuspended = suspend;
  if (suspend) StopDelayTimers(ClientWindow);
  StatusMessage(suspend ? "%d. Places suspended: none acts until resumed" : "%d. Places resumed", NULL);
  HWND page = PageTable[PAGE_OPTIONS].hwndPage;
  if (page != NULLHANDLE) WinSendMsg(page, UM_REFRESH, 0, 0);
}

// The requester waits on its reply queue; a requester that has gone
// meanwhile simply gets no answer.
static void Answer(PID requester) {
  CHAR name[64];
  snprintf(name, sizeof(name), PLACES_REPLY_QUEUE_FMT, (unsigned long)requester);
  PID owner = 0;
  HQUEUE reply = NULLHANDLE;
  if (DosOpenQueue(&owner, &reply, name) != NO_ERROR) return;
  // Only the requester's own queue is answered, not one another process
  // made under its name.
  if (owner == requester)
    DosWriteQueue(reply, PlacesSuspended ? PLACES_SUSPENDED : PLACES_ACTING, 0, NULL, 0);
  DosCloseQueue(reply);
}

MRESULT PlacesCommand(MPARAM mp1, MPARAM mp2) {
  switch (LONGFROMMP(mp1)) {
    case PLACES_SUSPEND: SuspendPlaces(TRUE); break;
    case PLACES_RESUME: SuspendPlaces(FALSE); break;
    case PLACES_TOGGLE: SuspendPlaces(!PlacesSuspended); break;
    case PLACES_STATUS: break;
    default: return 0;  // not a command: no answer either
  }
  Answer((PID)LONGFROMMP(mp2));
  return 0;
}
