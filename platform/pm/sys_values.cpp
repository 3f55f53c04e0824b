// WinQuerySysValue: the screen size from the Desktop, and the layer's own
// fixed metrics for frames, icons and the pointer.
#include "desktop/desktop.h"
#include "pm/messages.h"

extern "C" LONG APIENTRY WinQuerySysValue(HWND, LONG iSysValue) {
  switch (iSysValue) {
    case SV_CXSCREEN: return os2::desktop::desktop().screen_size().cx;
    case SV_CYSCREEN: return os2::desktop::desktop().screen_size().cy;
    case SV_CXPOINTER:
    case SV_CYPOINTER:
    case SV_CXICON:
    case SV_CYICON: return 32;
    case SV_CYTITLEBAR:
    case SV_CXMINMAXBUTTON:
    case SV_CYMINMAXBUTTON:
    case SV_CYMENU: return 20;
    case SV_CXDLGFRAME:
    case SV_CYDLGFRAME: return 3;
    case SV_CXSIZEBORDER:
    case SV_CYSIZEBORDER: return 4;
    case SV_CXBORDER:
    case SV_CYBORDER: return 1;
    case SV_CXDBLCLK:
    case SV_CYDBLCLK: return 4;
    case SV_DBLCLKTIME: return 500;
  }
  return os2::pm::fail(PMERR_INVALID_PARAMETER, LONG{0});
}
