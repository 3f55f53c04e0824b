// The status line beside the buttons: painted by the client's WM_PAINT and
// cleared by a click inside it. The text and the counter live in
// config/status_line.h, where StatusMessage writes them.
#include "frame_internal.h"
#include "status_line.h"

// Only the status line is drawn here; the children cover the rest of the
// client area, and WM_ERASEBACKGROUND fills what they leave.
MRESULT FramePaint(HWND client, MPARAM mp1, MPARAM mp2) {
  HPS hps = WinGetPS(client);
  RECTL rect = StatusRect;
  WinFillRect(hps, &rect, SYSCLR_FIELDBACKGROUND);
  if (StatusText[0] != '\0') WinDrawText(hps, -1, StatusText, &rect, CLR_RED, CLR_CYAN, 0);
  WinReleasePS(hps);
  return WinDefWindowProc(client, WM_PAINT, mp1, mp2);  // validates the window
}

// Strictly inside: a click on the line's border pixels keeps the text.
static BOOL InsideStatusLine(ULONG x, ULONG y) {
  return (LONG)x > StatusRect.xLeft && (LONG)x < StatusRect.xRight && (LONG)y > StatusRect.yBottom &&
         (LONG)y < StatusRect.yTop;
}

MRESULT FrameButton1Click(HWND client, MPARAM mp1, MPARAM mp2) {
  if (InsideStatusLine(SHORT1FROMMP(mp1), SHORT2FROMMP(mp1))) {
    StatusText[0] = '\0';
    RECTL rect = StatusRect;
    WinInvalidateRect(client, &rect, FALSE);
  }
  return WinDefWindowProc(client, WM_BUTTON1CLICK, mp1, mp2);
}
