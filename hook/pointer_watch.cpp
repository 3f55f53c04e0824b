// The pointer watcher (HK_INPUT): turns pointer messages into reached and
// left positions for QUENVALE, with the buttons and shift keys held as the
// TriggerState. It runs for every pointer event the desktop delivers, so
// nothing here polls.
#include "hook_state.h"

static ULONG LastPosition;  // position the pointer is at, NO_POSITION when none
static BYTE LastState;      // TriggerState reported with it
static BYTE Buttons;        // TriggerState bits of the mouse buttons held
static POINTL LastPoint;    // where the last pointer message was
static BOOL PointSeen;      // LastPoint holds one

static BOOL ButtonHeld(LONG vkey) {
  return (WinGetKeyState(HWND_DESKTOP, vkey) & 0x8000) != 0;
}

void ResetPointerWatch(void) {
  LastPosition = NO_POSITION;
  LastState = 0;
  PointSeen = FALSE;
  Buttons = (ButtonHeld(VK_BUTTON1) ? 0x01 : 0) | (ButtonHeld(VK_BUTTON2) ? 0x02 : 0) |
            (ButtonHeld(VK_BUTTON3) ? 0x04 : 0);
}

// Buttons as the messages leave them (the hook sees every down and up, so
// the state matches the message even when later input is already queued),
// shift keys from the message's KC flags.
static BYTE TriggerStateOf(const QMSG* qmsg) {
  switch (qmsg->msg) {
    case WM_BUTTON1DOWN:
    case WM_BUTTON1DBLCLK: Buttons |= 0x01; break;  // a double click's second press
    case WM_BUTTON2DOWN:
    case WM_BUTTON2DBLCLK: Buttons |= 0x02; break;
    case WM_BUTTON3DOWN:
    case WM_BUTTON3DBLCLK: Buttons |= 0x04; break;
    case WM_BUTTON1UP: Buttons &= (BYTE)~0x01; break;
    case WM_BUTTON2UP: Buttons &= (BYTE)~0x02; break;
    case WM_BUTTON3UP: Buttons &= (BYTE)~0x04; break;
  }
  BYTE state = Buttons;
  USHORT kc = SHORT2FROMMP(qmsg->mp2);
  if (kc & KC_ALT) state |= 0x08;
  if (kc & KC_CTRL) state |= 0x10;
  if (kc & KC_SHIFT) state |= 0x20;
  return state;
}

static void PostCorner(ULONG id, ULONG event, BYTE state) {
  WinPostMsg(HookClient, UM_CORNER_EVENT, MPFROM2SHORT(id, event), MPFROMLONG(state));
}

// A change of what is held while the pointer rests at a position counts as
// reaching it again, so the delay restarts with the new TriggerState. A
// message that changes neither position nor state says nothing new.
static void WatchPositions(const QMSG* qmsg) {
  SHORT margin = HookShared.cornerMargin < 0 ? 0 : HookShared.cornerMargin;
  ULONG position = PlaceAt(qmsg->ptl.x, qmsg->ptl.y, margin, HookShared.placeOptions);
  BYTE state = TriggerStateOf(qmsg);
  if (position == LastPosition && state == LastState) return;
  ULONG left = LastPosition;
  LastPosition = position;
  LastState = state;
  if (left != NO_POSITION && left != position) PostCorner(left, CORNER_LEAVE, state);
  if (position != NO_POSITION) PostCorner(position, CORNER_REACH, state);
}

static BOOL PointerMoved(const QMSG* qmsg) {
  BOOL moved = !PointSeen || qmsg->ptl.x != LastPoint.x || qmsg->ptl.y != LastPoint.y;
  LastPoint = qmsg->ptl;
  PointSeen = TRUE;
  return moved;
}

BOOL EXPENTRY PointerHook(HAB hab, PQMSG pqmsg, ULONG fs) {
  (void)hab;
  (void)fs;
  if (HookClient == NULLHANDLE || pqmsg->msg < WM_MOUSEMOVE || pqmsg->msg > WM_BUTTON3DBLCLK) return FALSE;
  BOOL moved = PointerMoved(pqmsg);
  WatchPositions(pqmsg);
  // While QUENVALE's actions settle (SuspendFlag), windows open and move
  // under a resting pointer: only the user's own movement enters or leaves
  // a watched window then.
  if (moved || !HookShared.suspend) WatchLeaves(pqmsg->ptl.x, pqmsg->ptl.y);
  return FALSE;  // the hook only watches; every message goes on
}
