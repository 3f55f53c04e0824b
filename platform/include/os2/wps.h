// Workplace Shell services: class registration, the records the shell's
// classes hand out (use items, view items), view numbers, the object
// search, and the method calls of WPObject, WPFileSystem, WPFolder and
// WPShadow. Object services that PM carries (WinQueryObject,
// WinSetObjectData) are declared in os2/win.h.
#pragma once

#include "os2/base.h"

OS2_BEGIN_C

// ---- Class registration (kept in the system profile; the shell host reads
// it when it starts) ------------------------------------------------------
BOOL APIENTRY WinRegisterObjectClass(PCSZ pszClassName, PCSZ pszModName);
BOOL APIENTRY WinDeregisterObjectClass(PCSZ pszClassName);
BOOL APIENTRY WinReplaceObjectClass(PCSZ pszOldClassName, PCSZ pszNewClassName, BOOL fReplace);

// Reasons kept for WinGetLastError when a shell call fails.
#define WPERR_PROTECTED_CLASS 0x1700
#define WPERR_INVALID_CLASS 0x1701
#define WPERR_ALREADY_IN_STATE 0x1702
#define WPERR_CLASS_IN_USE 0x1703
#define WPERR_INI_FILE_WRITE 0x1704
#define WPERR_INVALID_OBJECT 0x1705
#define WPERR_OBJECT_NOT_FOUND 0x1714  // also: the object search found no (more) objects

// ---- Views ------------------------------------------------------------------
#define OPEN_DEFAULT 0
#define OPEN_CONTENTS 1
#define OPEN_SETTINGS 2
#define OPEN_RUNNING 4
#define OPEN_TREE 101
#define OPEN_ICON 120  // looked up as OPEN_TREE by view searches, as the shell lists icon views
#define CLSDEFAULTVIEW 0x1000  // "the default view of the object's class"

// ---- Use list ---------------------------------------------------------------
#define USAGE_OPENVIEW 5

typedef struct _USEITEM {
  ULONG type;              // USAGE_OPENVIEW, ...
  struct _USEITEM* pNext;  // the shell's own link; callers leave it alone
} USEITEM;
typedef USEITEM* PUSEITEM;

// What follows a USEITEM of type USAGE_OPENVIEW, and what the open-view walk
// returns: five 32-bit words.
typedef struct _VIEWITEM {
  ULONG view;         // view number (OPEN_CONTENTS, ...)
  LHANDLE handle;     // the view's frame window, or the application handle of a running program
  ULONG ulViewState;  // VIEWSTATE_* bits
  HWND hwndCnr;       // the container window of the view, if any
  ULONG ulReserved;   // always 0
} VIEWITEM;
typedef VIEWITEM* PVIEWITEM;

// View masks of the open-view walk (wpFindViewItem).
#define VIEW_CONTENTS 0x00000001u
#define VIEW_SETTINGS 0x00000002u
#define VIEW_RUNNING 0x00000008u
#define VIEW_TREE 0x00000020u
#define VIEW_OTHER 0x80000000u
#define VIEW_ANY 0xffffffffu

#define VIEWSTATE_OPENING 0x0001
#define VIEWSTATE_OBJECTDELETED 0x0002

// ---- Folder flags -------------------------------------------------------------
#define FOI_POPULATEDWITHALL 0x0001
#define FOI_POPULATEDWITHFOLDERS 0x0002

// ---- The object search -----------------------------------------------------
typedef LHANDLE HFIND;
typedef HFIND* PHFIND;

// ---- Container records ----------------------------------------------------
// Every object shown in an open folder view of the shell host has a
// container record, named by a 32-bit record id; a drag item for the object
// carries that id as its item id. WpsObjectFromRecord answers the object of
// any 32-bit value: the object whose record it names while that record is
// live, or null for anything else (a closed view's record, a stale or
// foreign value). It never dereferences the value, so an item id received
// from another process is safe to pass as it comes. Defined in the shell
// host process only; elsewhere it answers null.
struct SOMAny;
struct SOMAny* APIENTRY WpsObjectFromRecord(ULONG ulRecordId);

OS2_END_C
