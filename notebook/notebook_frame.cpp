// The notebook frame in the main window's client area: the page table, the
// four buttons and the notebook with its pages, created by the client's
// WM_CREATE. The page dialogs are loaded later, on first selection
// (frame_control.cpp); commands, keys, help and the status line have files
// of their own (frame_*.cpp).
#include "notebook.h"

#include "frame_internal.h"

PAGEENTRY PageTable[PAGE_COUNT] = {
    {WindowListPageProc, "Tab 1 of 4", "~Window List", DLG_WINDOWLIST, BKA_MAJOR, 0, NULLHANDLE},
    {ObjectsPageProc, "Tab 2 of 4", "~Objects", DLG_OBJECTS, BKA_MAJOR, 0, NULLHANDLE},
    {OptionsPageProc, "Tab 3 of 4", "O~ptions", DLG_OPTIONS, BKA_MAJOR, 0, NULLHANDLE},
    {AboutPageProc, "Tab 4 of 4", "~About", DLG_ABOUT, BKA_MAJOR, 0, NULLHANDLE},
};

#define STYLE_BUTTON (WS_VISIBLE | WS_TABSTOP)
#define STYLE_FIRST_BUTTON (WS_VISIBLE | WS_GROUP | WS_TABSTOP)
#define STYLE_HELP_BUTTON (WS_VISIBLE | WS_TABSTOP | BS_HELP | BS_NOPOINTERFOCUS)
#define STYLE_NOTEBOOK                                                                                   \
  (WS_VISIBLE | WS_GROUP | WS_TABSTOP | BKS_STATUSTEXTCENTER | BKS_TABBEDDIALOG | BKS_SPIRALBIND |       \
   BKS_ROUNDEDTABS | BKS_MAJORTABTOP | BKS_BACKPAGESTR)

typedef struct _FRAMEBUTTON {
  ULONG id;
  PCSZ text;
  ULONG style;
  int size;  // index into WindowSizes
} FRAMEBUTTON;

// In creation order: each goes to the top of the z-order, so the dialog
// order comes out reversed (Save, Reload, Clear, Help after the notebook).
static const FRAMEBUTTON Buttons[4] = {
    {ID_HELP, "~Help", STYLE_HELP_BUTTON, SIZE_HELP},
    {ID_CLEAR, "~Clear", STYLE_BUTTON, SIZE_CLEAR},
    {ID_RELOAD, "~Reload", STYLE_BUTTON, SIZE_RELOAD},
    {ID_SAVE, "~Save", STYLE_FIRST_BUTTON, SIZE_SAVE},
};

// The buttons stand in a row from x = 5 with 5-pixel gaps.
static LONG ButtonX(int size) {
  LONG x = 5;
  for (int i = SIZE_SAVE; i < size; i++) x += WindowSizes[i].x + 5;
  return x;
}

// A button that fails to be created is not noticed.
static void CreateButtons(HWND client) {
  for (const FRAMEBUTTON& b : Buttons)
    WinCreateWindow(client, WC_BUTTON, b.text, b.style, ButtonX(b.size), 5, WindowSizes[b.size].x,
                    WindowSizes[b.size].y, client, HWND_TOP, b.id, NULL, NULL);
}

static BOOL InsertPage(HWND notebook, PAGEENTRY* entry) {
  entry->pageId = LONGFROMMR(WinSendMsg(notebook, BKM_INSERTPAGE, 0,
                                        MPFROM2SHORT(entry->tabAttr | BKA_AUTOPAGESIZE | BKA_STATUSTEXTON, BKA_LAST)));
  if (entry->pageId == 0) return FALSE;
  MPARAM page = MPFROMLONG(entry->pageId);
  return WinSendMsg(notebook, BKM_SETSTATUSLINETEXT, page, MPFROMP(entry->statusText)) &&
         WinSendMsg(notebook, BKM_SETTABTEXT, page, MPFROMP(entry->tabText)) &&
         WinSendMsg(notebook, BKM_SETPAGEDATA, page, MPFROMP(entry));
}

HWND CreateNotebookFrame(HWND client) {
  // A new main window starts with every page unloaded.
  for (PAGEENTRY& entry : PageTable) {
    entry.pageId = 0;
    entry.hwndPage = NULLHANDLE;
  }
  CreateButtons(client);
  HWND notebook = WinCreateWindow(client, WC_NOTEBOOK, NULL, STYLE_NOTEBOOK, 0, 0, 0, 0, client, HWND_TOP,
                                  ID_NOTEBOOK, NULL, NULL);
  if (notebook == NULLHANDLE) return NULLHANDLE;
  WinSendMsg(notebook, BKM_SETNOTEBOOKCOLORS, MPFROMLONG(SYSCLR_FIELDBACKGROUND),
             MPFROMSHORT(BKA_BACKGROUNDPAGECOLORINDEX));
  WinSendMsg(notebook, BKM_SETDIMENSIONS, MPFROM2SHORT(80, 25), MPFROMSHORT(BKA_MAJORTAB));
  WinSendMsg(notebook, BKM_SETDIMENSIONS, MPFROM2SHORT(0, 0), MPFROMSHORT(BKA_MINORTAB));
  for (PAGEENTRY& entry : PageTable)
    if (!InsertPage(notebook, &entry)) return NULLHANDLE;
  return notebook;
}

HWND FrameNotebook(HWND client) { return WinWindowFromID(client, ID_NOTEBOOK); }

void TurnToPage(HWND client, int page) {
  WinSendMsg(FrameNotebook(client), BKM_TURNTOPAGE, MPFROMLONG(PageTable[page].pageId), 0);
}

void ShowFirstPage(HWND client) {
  HWND notebook = FrameNotebook(client);
  ULONG first = LONGFROMMR(WinSendMsg(notebook, BKM_QUERYPAGEID, 0, MPFROM2SHORT(BKA_FIRST, BKA_MAJOR)));
  WinSendMsg(notebook, BKM_TURNTOPAGE, MPFROMLONG(first), 0);
}
