// The settings notebook in the main window's client area: the page table,
// the frame's creation and its share of the client window's messages, the
// help instance, and the page dialog procedures with the state they share.
#pragma once

#include <os2.h>

#include "notebook_ids.h"

// Sent (never posted) to a page's dialog: reload every control from the
// configuration. mp1 = mp2 = 0; returns 0.
#define UM_REFRESH (WM_USER)

typedef struct _PAGEENTRY {
  PFNWP pfnDlgProc;
  PCSZ statusText;  // the notebook's status line for the page
  PCSZ tabText;
  ULONG idDlg;      // dialog template in the executable's resources
  USHORT tabAttr;   // BKA_MAJOR
  ULONG pageId;     // given by the notebook at insertion
  HWND hwndPage;    // the page's dialog, none until first selected
} PAGEENTRY;
typedef PAGEENTRY* PPAGEENTRY;

#define PAGE_WINDOWLIST 0
#define PAGE_OBJECTS 1
#define PAGE_OPTIONS 2
#define PAGE_ABOUT 3
#define PAGE_COUNT 4
extern PAGEENTRY PageTable[PAGE_COUNT];

extern HWND HelpInstance;
extern BOOL HelpEnabled;  // TRUE only when the instance was created and associated

// WM_CREATE of the client window: the buttons, the notebook and its pages
// (none loaded yet). Returns the notebook, or NULLHANDLE on failure.
HWND CreateNotebookFrame(HWND client);
// Right after the frame: creates and associates the help instance.
void CreateNotebookHelp(HWND client);
// After the configuration is loaded: turn to the first page.
void ShowFirstPage(HWND client);

// The client window's messages that belong to the notebook frame. Each
// returns the message's result (default processing included).
MRESULT FrameCommand(HWND client, MPARAM mp1, MPARAM mp2);
MRESULT FrameControl(HWND client, MPARAM mp1, MPARAM mp2);
MRESULT FrameHelp(HWND client, MPARAM mp1, MPARAM mp2);
MRESULT FramePaint(HWND client, MPARAM mp1, MPARAM mp2);
MRESULT FrameChar(HWND client, MPARAM mp1, MPARAM mp2);
MRESULT FrameButton1Click(HWND client, MPARAM mp1, MPARAM mp2);

// WM_HELP of a page: its panel by name from the page's help instance, when
// help is enabled. Returns 0.
MRESULT PageHelp(HWND page, PCSZ panel);

// Page dialog procedures.
MRESULT EXPENTRY WindowListPageProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
MRESULT EXPENTRY ObjectsPageProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
MRESULT EXPENTRY OptionsPageProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
MRESULT EXPENTRY AboutPageProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);

// The selector's state, shared by the Window List and Objects pages; it
// lives as long as the program and is not kept in the profile.
extern BYTE EditTriggerState;
extern ULONG WindowListPosition;  // a corner id, FloatTopId or FloatBottomId
extern ULONG ObjectsPosition;     // a corner id
extern BOOL WindowListRefreshing;
extern BOOL ObjectsRefreshing;
