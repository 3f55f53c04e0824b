// Start-up, message loop and shutdown of QUENVALE (main.cpp calls them in
// order). Start reading at QuenvaleStart.
#include "startup.h"

#include "client_window.h"
#include "corner_config.h"
#include "engine_state.h"
#include "hook_interface.h"
#include "notebook.h"
#include "profile_path.h"
#include "status_line.h"
#include "suspend.h"

#define FRAME_FLAGS \
  (FCF_TITLEBAR | FCF_SYSMENU | FCF_MINBUTTON | FCF_DLGBORDER | FCF_TASKLIST | FCF_ICON | FCF_ACCELTABLE)
#define RESOURCE_ID 1

// Dialog-unit sizes: the main window, then the Save, Reload, Clear and Help
// buttons.
static const POINTL DialogSizes[5] = {{295, 255}, {30, 14}, {36, 14}, {31, 14}, {30, 14}};

static void MapSizes(void) {
  for (int i = 0; i < 5; i++) WindowSizes[i] = DialogSizes[i];
  WinMapDlgPoints(HWND_DESKTOP, WindowSizes, 5, TRUE);
}

static void InitStatus(void) {
  const LONG widths[4] = {WindowSizes[SIZE_SAVE].x, WindowSizes[SIZE_RELOAD].x, WindowSizes[SIZE_CLEAR].x,
                          WindowSizes[SIZE_HELP].x};
  InitStatusLine(widths, WindowSizes[SIZE_SAVE].y);
}

// "9.WarpSans" when the face exists (or the query fails), else "8.Helv".
static void ChooseDialogFont(void) {
  HPS hps = WinGetPS(HWND_DESKTOP);
  LONG requested = 0;
  LONG fonts = GpiQueryFonts(hps, QF_PUBLIC, "WarpSans", &requested, 0, NULL);
  DialogFont = fonts != 0 ? "9.WarpSans" : "8.Helv";
  WinReleasePS(hps);
}

// Restore coordinates are stored as unsigned 16-bit values; a stored value
// of 32768 or more is such a coordinate left of or below the desktop origin
// and is read back as the negative value it was.
static LONG StoredCoordinate(LONG value) {
  return value >= 0x8000 && value <= 0xFFFF ? value - 0x10000 : value;
}

static LONG ReadGeometryValue(HINI hini, PCSZ key, LONG fallback) {
  ULONG size = 0;
  if (!PrfQueryProfileSize(hini, APP_POSITION, key, &size) || size != sizeof(LONG)) return fallback;
  LONG value = fallback;
  ULONG got = sizeof(LONG);
  if (!PrfQueryProfileData(hini, APP_POSITION, key, &value, &got)) return fallback;
  return value;
}

static void ShowMainWindow(void) {
  LONG state = 0, x = DEFAULT_X, y = DEFAULT_Y;
  HINI hini = PrfOpenProfile(Hab, ProfilePath);
  if (hini != NULLHANDLE) {
    state = ReadGeometryValue(hini, KEY_STATE, 0);
    x = StoredCoordinate(ReadGeometryValue(hini, KEY_X, DEFAULT_X));
    y = StoredCoordinate(ReadGeometryValue(hini, KEY_Y, DEFAULT_Y));
    PrfCloseProfile(hini);
  }
  // Only the two states mean anything; other bits of a stored value must
  // not turn into other placement flags.
  ULONG fl = (ULONG)state & (SWP_MINIMIZE | SWP_MAXIMIZE);
  WinSetWindowPos(FrameWindow, NULLHANDLE, x, y, WindowSizes[SIZE_WINDOW].x, WindowSizes[SIZE_WINDOW].y,
                  fl | SWP_SIZE | SWP_MOVE | SWP_SHOW);
}

BOOL QuenvaleStart(void) {
  // Built once per process: a second start (or a test that placed the
  // profile elsewhere) keeps the path it has.
  if (ProfilePath == NULL) {
    BuildProgramDirectory();
    BuildProfilePath();
  }
  ScreenWidth = WinQuerySysValue(HWND_DESKTOP, SV_CXSCREEN);
  ScreenHeight = WinQuerySysValue(HWND_DESKTOP, SV_CYSCREEN);
  MapSizes();
  InitStatus();
  ChooseDialogFont();
  Hab = WinInitialize(0);
  Hmq = WinCreateMsgQueue(Hab, 0);
  WinRegisterClass(Hab, CLIENT_CLASS, ClientWndProc, CS_CLIPCHILDREN | CS_SIZEREDRAW, 0);
  ULONG flags = FRAME_FLAGS;
  FrameWindow = WinCreateStdWindow(HWND_DESKTOP, 0, &flags, CLIENT_CLASS, "Quenvale", 0, NULLHANDLE,
                                   RESOURCE_ID, &ClientWindow);
  if (FrameWindow == NULLHANDLE) return FALSE;
  ShowMainWindow();
  DosExitList(EXLST_ADD, QuenvaleExitList);
  return TRUE;
}

void QuenvaleRun(void) {
  QMSG qmsg;
  while (WinGetMsg(Hab, &qmsg, NULLHANDLE, 0, 0)) WinDispatchMsg(Hab, &qmsg);
}

// Minimized or maximized: the restore position, as unsigned 16-bit values.
BOOL SaveGeometry(void) {
  HINI hini = PrfOpenProfile(Hab, ProfilePath);
  if (hini == NULLHANDLE) return FALSE;
  SWP swp;
  BOOL written = WinQueryWindowPos(FrameWindow, &swp);
  if (written) {
    LONG state = 0, x = swp.x, y = swp.y;
    if (swp.fl & (SWP_MINIMIZE | SWP_MAXIMIZE)) {
      state = (swp.fl & SWP_MINIMIZE) ? SWP_MINIMIZE : SWP_MAXIMIZE;
      x = WinQueryWindowUShort(FrameWindow, QWS_XRESTORE);
      y = WinQueryWindowUShort(FrameWindow, QWS_YRESTORE);
    }
    written = PrfWriteProfileData(hini, APP_POSITION, KEY_STATE, &state, sizeof(LONG)) &&
              PrfWriteProfileData(hini, APP_POSITION, KEY_X, &x, sizeof(LONG)) &&
              PrfWriteProfileData(hini, APP_POSITION, KEY_Y, &y, sizeof(LONG));
  }
  // The file is written back at close; a failed close is a failed save.
  if (!PrfCloseProfile(hini)) written = FALSE;
  return written;
}

void QuenvaleStop(void) {
  if (FrameWindow != NULLHANDLE) {
    StopCommandQueue();
    StopHook();
    WinDestroyHelpInstance(HelpInstance);
    HelpInstance = NULLHANDLE;
    SaveGeometry();
    WinDestroyWindow(FrameWindow);
    FrameWindow = NULLHANDLE;
    ClientWindow = NULLHANDLE;
    StatusWindow = NULLHANDLE;
  }
  WinDestroyMsgQueue(Hmq);
  WinTerminate(Hab);
}

void APIENTRY QuenvaleExitList(ULONG reason) {
  (void)reason;
  StopHook();
  DosExitList(EXLST_EXIT, NULL);
}
