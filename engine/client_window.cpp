// The client window of QUENVALE's main window: the target of the hook's
// messages and the owner of the delay timers. The settings notebook and its
// buttons live in its client area.
#include "client_window.h"

#include <string.h>

#include "actions.h"
#include "corner_config.h"
#include "corner_dispatch.h"
#include "engine_state.h"
#include "notebook.h"
#include "profile_io.h"
#include "status_line.h"
#include "suspend.h"

static MRESULT ClientCreate(HWND hwnd) {
  ClientWindow = hwnd;
  StatusWindow = hwnd;
  // The buttons and the notebook inherit the font.
  WinSetPresParam(hwnd, PP_FONTNAMESIZE, (ULONG)strlen(DialogFont) + 1, (PVOID)DialogFont);
  // Before the load: loading writes the margin through the hook's pointer.
  StartHook(hwnd, &LeaveWatchTable, &CornerConfig.CornerMargin, &FloatTopWindows, &FloatBottomWindows,
            &SuspendFlag);
  CornerConfig.PlaceOptions = QueryPlaceOptions();
  // The exit list that would release the hook is not registered yet, so a
  // refused creation releases it here.
  if (CreateNotebookFrame(hwnd) == NULLHANDLE) {
    StopHook();
    return (MRESULT)TRUE;
  }
  CreateNotebookHelp(hwnd);
  LoadProfile(Hab);  // reports its own errors on the status line
  PlacesSuspended = FALSE;
  // A second QUENVALE of the user finds the queue taken and runs on
  // without commands: they go to the first one.
  StartCommandQueue(hwnd);
  ShowFirstPage(hwnd);
  return (MRESULT)FALSE;
}

// The notebook fills the client area above the button row.
static MRESULT ClientSize(HWND hwnd, MPARAM mp2) {
  LONG cx = SHORT1FROMMP(mp2);
  LONG cy = SHORT2FROMMP(mp2);
  LONG buttonHeight = WindowSizes[SIZE_SAVE].y;
  HWND notebook = WinWindowFromID(hwnd, NOTEBOOK_ID);
  if (notebook != NULLHANDLE)
    WinSetWindowPos(notebook, NULLHANDLE, 5, buttonHeight + 10, cx - 10, cy - buttonHeight - 15,
                    SWP_SIZE | SWP_MOVE | SWP_SHOW);
  return 0;
}

// Minimizing QUENVALE hands activation on to the next window.
static MRESULT ClientMinMax(HWND hwnd, MPARAM mp1) {
  PSWP swp = (PSWP)mp1;
  if (swp != NULL && (swp->fl & SWP_MINIMIZE)) WinSetActiveWindow(HWND_DESKTOP, WinQueryWindow(hwnd, QW_NEXTTOP));
  return (MRESULT)FALSE;
}

static MRESULT ClientErase(MPARAM mp1, MPARAM mp2) {
  WinFillRect((HPS)LONGFROMMP(mp1), (PRECTL)mp2, SYSCLR_FIELDBACKGROUND);
  return (MRESULT)FALSE;
}

MRESULT EXPENTRY ClientWndProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  switch (msg) {
    case WM_CREATE: return ClientCreate(hwnd);
    case WM_SIZE: return ClientSize(hwnd, mp2);
    case WM_MINMAXFRAME: return ClientMinMax(hwnd, mp1);
    case WM_ERASEBACKGROUND: return ClientErase(mp1, mp2);
    case WM_COMMAND: return FrameCommand(hwnd, mp1, mp2);
    case WM_CONTROL: return FrameControl(hwnd, mp1, mp2);
    case WM_HELP: return FrameHelp(hwnd, mp1, mp2);
    case WM_PAINT: return FramePaint(hwnd, mp1, mp2);
    case WM_CHAR: return FrameChar(hwnd, mp1, mp2);
    case WM_BUTTON1CLICK: return FrameButton1Click(hwnd, mp1, mp2);
    case WM_TIMER: return CornerTimer(hwnd, mp1);
    case UM_CORNER_EVENT: return CornerEvent(hwnd, mp1, mp2);
    case UM_PLACES_COMMAND: return PlacesCommand(mp1, mp2);
    case UM_SET_ZORDER:
      WinSetWindowPos(HWNDFROMMP(mp1), HWNDFROMMP(mp2), 0, 0, 0, 0, SWP_ZORDER);
      break;
    case UM_ACTIVATE:
      WinSetActiveWindow(HWND_DESKTOP, HWNDFROMMP(mp1));
      break;
  }
  return WinDefWindowProc(hwnd, msg, mp1, mp2);
}
