// The help manager: help instances, their association with a program's
// windows, help tables from resources, and the help window that shows a
// panel of a help library.
#pragma once

#include "os2/win.h"

OS2_BEGIN_C

typedef struct _HELPSUBTABLE {
  USHORT usSubitemSize;
} HELPSUBTABLE;
typedef HELPSUBTABLE* PHELPSUBTABLE;

typedef struct _HELPTABLE {
  USHORT idAppWindow;
  PHELPSUBTABLE phstHelpSubTable;
  USHORT idExtPanel;
} HELPTABLE;
typedef HELPTABLE* PHELPTABLE;

// A help table in the resources is named by its id with 0xFFFF in the high
// word, cast to PHELPTABLE.
#define PHELPTABLEFROMID(id) ((PHELPTABLE)(uintptr_t)MAKEULONG((id), 0xFFFF))

// cb is sizeof(HELPINIT). ulReturnCode comes back 0 when the instance could
// open its help library, else one of the HMERR_ codes.
typedef struct _HELPINIT {
  ULONG cb;
  ULONG ulReturnCode;
  PSZ pszTutorialName;
  PHELPTABLE phtHelpTable;
  HMODULE hmodHelpTableModule;
  HMODULE hmodAccelActionBarModule;
  ULONG idAccelTable;
  ULONG idActionBar;
  PSZ pszHelpWindowTitle;
  ULONG fShowPanelId;
  PSZ pszHelpLibraryName;
} HELPINIT;
typedef HELPINIT* PHELPINIT;

#define CMIC_HIDE_PANEL_ID 0x0000
#define CMIC_SHOW_PANEL_ID 0x0001
#define CMIC_TOGGLE_PANEL_ID 0x0002

// Messages to a help instance.
#define HM_DISMISS_WINDOW 0x0221
#define HM_DISPLAY_HELP 0x0222
#define HM_EXT_HELP 0x0223
#define HM_SET_ACTIVE_WINDOW 0x0224
#define HM_LOAD_HELP_TABLE 0x0225
#define HM_QUERY 0x022A
// Messages from the help manager to the application's window.
#define HM_HELPSUBITEM_NOT_FOUND 0x022B
#define HM_ERROR 0x022E
#define HM_EXT_HELP_UNDEFINED 0x022F

// HM_DISPLAY_HELP: how mp1 names the panel (mp2).
#define HM_RESOURCEID 0
#define HM_PANELNAME 1

// HM_HELPSUBITEM_NOT_FOUND: mp1 is where help was asked for; mp2 holds the
// application window's id (low word) and the focus window's id (high word).
#define HLPM_FRAME (-1)
#define HLPM_WINDOW (-2)

// HM_QUERY: the low word of mp1 says what is wanted.
#define HMQW_COVERPAGE 0x0001  // the help window's frame, 0 while none is open
#define HMQW_INSTANCE 0x0002   // the help instance itself
#define HMQW_ACTIVEWINDOW 0x0003  // the application window help is given for

#define HMERR_NO_FRAME_WND_IN_CHAIN 0x00001001
#define HMERR_INVALID_ASSOC_APP_WND 0x00001002
#define HMERR_LOAD_DLL 0x00001008
#define HMERR_OPEN_LIB_FILE 0x00001009
#define HMERR_PANEL_NOT_FOUND 0x0000100A
#define HMERR_HELPTABLE_UNDEFINE 0x0000100B
#define HMERR_HELPSUBITEM_NOT_FOUND 0x00001012
#define HMERR_INDEX_NOT_FOUND 0x00001013

HWND APIENTRY WinCreateHelpInstance(HAB hab, PHELPINIT phinitHMInitStructure);
BOOL APIENTRY WinDestroyHelpInstance(HWND hwndHelpInstance);
BOOL APIENTRY WinAssociateHelpInstance(HWND hwndHelpInstance, HWND hwndApp);
HWND APIENTRY WinQueryHelpInstance(HWND hwndApp);

OS2_END_C
