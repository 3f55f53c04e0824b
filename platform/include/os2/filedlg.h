// The standard file dialog.
#pragma once

#include "os2/win.h"

OS2_BEGIN_C

#define CCHMAXPATH 260

#define FDS_CENTER 0x00000001u
#define FDS_CUSTOM 0x00000002u
#define FDS_FILTERUNION 0x00000004u
#define FDS_HELPBUTTON 0x00000008u
#define FDS_APPLYBUTTON 0x00000010u
#define FDS_PRELOAD_VOLINFO 0x00000020u
#define FDS_MODELESS 0x00000040u
#define FDS_INCLUDE_EAS 0x00000080u
#define FDS_OPEN_DIALOG 0x00000100u
#define FDS_SAVEAS_DIALOG 0x00000200u
#define FDS_MULTIPLESEL 0x00000400u
#define FDS_ENABLEFILELB 0x00000800u

// lSRC after the dialog.
#define FDS_SUCCESSFUL 0
#define FDS_ERR_DEALLOCATE_MEMORY 1
#define FDS_ERR_FILTER_TRUNC 2
#define FDS_ERR_INVALID_DIALOG 3
#define FDS_ERR_OUT_OF_MEMORY 6
#define FDS_ERR_INVALID_PATHFILE 14

typedef PSZ* PAPSZ;

// cbSize is sizeof(FILEDLG). On return szFullFile holds the first chosen
// file; with FDS_MULTIPLESEL papszFQFilename lists all ulFQFCount of them
// (free it with WinFreeFileDlgList).
typedef struct _FILEDLG {
  ULONG cbSize;
  ULONG fl;
  ULONG ulUser;
  LONG lReturn;
  LONG lSRC;
  PSZ pszTitle;
  PSZ pszOKButton;
  PFNWP pfnDlgProc;
  PSZ pszIType;
  PAPSZ papszITypeList;
  PSZ pszIDrive;
  PAPSZ papszIDriveList;
  HMODULE hMod;
  CHAR szFullFile[CCHMAXPATH];
  PAPSZ papszFQFilename;
  ULONG ulFQFCount;
  USHORT usDlgId;
  SHORT x;
  SHORT y;
  SHORT sEAType;
} FILEDLG;
typedef FILEDLG* PFILEDLG;

HWND APIENTRY WinFileDlg(HWND hwndParent, HWND hwndOwner, PFILEDLG pfild);
BOOL APIENTRY WinFreeFileDlgList(PAPSZ papszFQFilename);

OS2_END_C
