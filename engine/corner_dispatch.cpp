// UM_CORNER_EVENT and WM_TIMER of the client window. At most one delay timer
// runs: reaching any position cancels the others.
#include "corner_dispatch.h"

#include "actions.h"
#include "corner_config.h"
#include "engine_state.h"
#include "suspend.h"

void StopDelayTimers(HWND hwnd) {
  for (ULONG id : PositionIds) WinStopTimer(Hab, hwnd, id);
}

// A negative Delay (only a hand-edited profile holds one) acts at once
// rather than after some 49 days.
static ULONG DelayTimeout(void) {
  return CornerConfig.Delay < 0 ? 0 : (ULONG)CornerConfig.Delay;
}

static void ReachFloatList(ULONG id) {
  FLOATLIST* list = FloatList(id);
  ApplyFloatList(&list->titles, &list->substrings, id == FloatTopId ? FloatTopWindows : FloatBottomWindows);
}

void FireCorner(HWND hwnd, ULONG id) {
  if (id == SUSPEND_TIMER_ID) {
    WinStopTimer(Hab, hwnd, id);  // one-shot: PM timers repeat
    if (SuspendFlag != NULL) *SuspendFlag = 0;
    return;
  }
  POSITIONTABLES* p = PositionTables(id);
  if (p == NULL) return;
  WinStopTimer(Hab, hwnd, id);
  if (PlacesSuspended) return;  // a timer that was already due when the places were suspended
  BYTE state = LastTriggerState;
  SwitchToWindows(&p->titles[state], &p->substrings[state], p->options[state]);
  OpenObjects(&p->objects[state]);
}

MRESULT CornerEvent(HWND hwnd, MPARAM mp1, MPARAM mp2) {
  ULONG id = SHORT1FROMMP(mp1);
  ULONG event = SHORT2FROMMP(mp1);
  // Only the six TriggerState bits are meaningful; the two high bits of the
  // byte never index a table.
  LastTriggerState = CHAR1FROMMP(mp2) & TS_MASK;
  if (event == CORNER_LEAVE) {
    if (PositionIndex(id) >= 0) WinStopTimer(Hab, hwnd, id);
    return 0;
  }
  if (event == CORNER_NOW) {
    FireCorner(hwnd, id);
    return 0;
  }
  StopDelayTimers(hwnd);
  // While the places are suspended a reached place starts no delay.
  if (PositionIndex(id) >= 0) {
    if (!PlacesSuspended) WinStartTimer(Hab, hwnd, id, DelayTimeout());
  } else if (FloatList(id) != NULL) {
    ReachFloatList(id);
  }
  return 0;
}

MRESULT CornerTimer(HWND hwnd, MPARAM mp1) {
  FireCorner(hwnd, SHORT1FROMMP(mp1));
  return 0;
}
