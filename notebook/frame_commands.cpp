// WM_COMMAND of the client window: the accelerators that turn to a page or
// move the focus, and the Save, Reload and Clear buttons.
#include "corner_config.h"
#include "frame_internal.h"
#include "profile_io.h"

// After Reload and Clear; the About page has nothing to reload.
static void RefreshPages(void) {
  for (int page = PAGE_WINDOWLIST; page <= PAGE_OPTIONS; page++)
    if (PageTable[page].hwndPage != NULLHANDLE) WinSendMsg(PageTable[page].hwndPage, UM_REFRESH, 0, 0);
}

static void FocusNotebook(HWND client) { WinSetFocus(HWND_DESKTOP, FrameNotebook(client)); }

MRESULT FrameCommand(HWND client, MPARAM mp1, MPARAM mp2) {
  (void)mp2;
  switch (SHORT1FROMMP(mp1)) {
    case DLG_WINDOWLIST: TurnToPage(client, PAGE_WINDOWLIST); FocusNotebook(client); break;
    case DLG_OBJECTS: TurnToPage(client, PAGE_OBJECTS); FocusNotebook(client); break;
    case DLG_OPTIONS: TurnToPage(client, PAGE_OPTIONS); FocusNotebook(client); break;
    case DLG_ABOUT: TurnToPage(client, PAGE_ABOUT); break;  // the focus stays where it is
    case ID_SAVE: SaveProfile(Hab); break;
    case ID_RELOAD:
      if (LoadProfile(Hab)) RefreshPages();
      break;
    case ID_CLEAR:
      if (ClearConfig()) RefreshPages();
      break;
    case CMD_FOCUS_NOTEBOOK: FocusNotebook(client); break;
    case CMD_FOCUS_SAVE: WinSetFocus(HWND_DESKTOP, WinWindowFromID(client, ID_SAVE)); break;
  }
  return 0;
}
