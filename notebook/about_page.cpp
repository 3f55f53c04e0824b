// The About page (dialog 130): the product's name, version and a few lines
// of text from the resource script. It keeps no state.
#include "frame_internal.h"

MRESULT EXPENTRY AboutPageProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  switch (msg) {
    case WM_HELP: return PageHelp(hwnd, "About");
    case WM_CHAR:
      // Like the other pages, the About page takes Escape itself: the
      // default dialog handling would dismiss (hide) the page and leave the
      // notebook with an empty page.
      if (SHORT2FROMMP(mp2) == VK_ESC) return 0;
      break;
  }
  return WinDefDlgProc(hwnd, msg, mp1, mp2);
}
