// Workplace Shell services: class registration, the records the shell's
// classes hand out (use items, view items), view numbers, the object
// search, and the method calls of WPObject, WPFileSystem, WPFolder and
// WPShadow. Object services that PM carries (WinQueryObject,
// WinSetObjectData) are declared in os2/win.h.
#pragma once

#include "os2/base.h"
#include "os2/som.h"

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
SOMAny* APIENTRY WpsObjectFromRecord(ULONG ulRecordId);

// ---- The shell's classes ------------------------------------------------
// Objects are SOM objects; every method call below goes through the
// object's method table, so a class library's override runs wherever the
// method is called. A class library derives from these as from any SOM
// class: its NewClass builds the parent with WPObjectNewClass (or
// WPFolderNewClass, ...) and names overrides as "WPObject::wpSetup".
typedef SOMObject WPObject;
typedef SOMObject WPFileSystem;
typedef SOMObject WPDataFile;
typedef SOMObject WPFolder;
typedef SOMObject WPShadow;
typedef SOMClass M_WPObject;

typedef struct WPObjectClassDataStructure {
  SOMClass* classObject;
  somMToken wpInitData;              // BOOL (WPObject*)
  somMToken wpSetup;                 // BOOL (WPObject*, PSZ setup)
  somMToken wpScanSetupString;       // BOOL (WPObject*, PSZ setup, PSZ key, PSZ value, PULONG pcbValue)
  somMToken wpViewObject;            // HWND (WPObject*, HWND hwndCnr, ULONG view, ULONG param)
  somMToken wpQueryDefaultView;      // ULONG (WPObject*)
  somMToken wpFindViewItem;          // PVIEWITEM (WPObject*, ULONG viewMask, PVIEWITEM previous)
  somMToken wpQueryHandle;           // HOBJECT (WPObject*)
  somMToken wpQueryFolder;           // WPFolder* (WPObject*)
  somMToken wpQueryTitle;            // PSZ (WPObject*)
  somMToken wpFindUseItem;           // PUSEITEM (WPObject*, ULONG type, PUSEITEM previous)
  somMToken wpAddToObjUseList;       // BOOL (WPObject*, PUSEITEM)
  somMToken wpDeleteFromObjUseList;  // BOOL (WPObject*, PUSEITEM)
} WPObjectClassDataStructure;

typedef struct M_WPObjectClassDataStructure {
  SOMClass* classObject;
  somMToken wpclsQueryObject;       // WPObject* (M_WPObject*, HOBJECT)
  somMToken wpclsQueryDefaultView;  // ULONG (M_WPObject*)
  somMToken wpclsSetError;          // ULONG (M_WPObject*, ULONG error): the previous error
  somMToken wpclsQueryError;        // ULONG (M_WPObject*)
  somMToken wpclsFindObjectFirst;   // BOOL (M_WPObject*, SOMClass** classes, PHFIND, PSZ title, WPFolder*,
                                    //       BOOL subfolders, PVOID criteria, WPObject** buffer, PULONG count)
  somMToken wpclsFindObjectNext;    // BOOL (M_WPObject*, HFIND, WPObject** buffer, PULONG count)
  somMToken wpclsFindObjectEnd;     // BOOL (M_WPObject*, HFIND)
} M_WPObjectClassDataStructure;

typedef struct WPFileSystemClassDataStructure {
  SOMClass* classObject;
  somMToken wpQueryRealName;  // BOOL (WPFileSystem*, PSZ buffer, PULONG pcb, BOOL qualified)
} WPFileSystemClassDataStructure;

typedef struct WPDataFileClassDataStructure {
  SOMClass* classObject;
} WPDataFileClassDataStructure;

typedef struct WPFolderClassDataStructure {
  SOMClass* classObject;
  somMToken wpPopulate;           // BOOL (WPFolder*, ULONG reserved, PSZ path, BOOL foldersOnly)
  somMToken wpQueryFldrFlags;     // ULONG (WPFolder*)
  somMToken wpSetFldrFlags;       // BOOL (WPFolder*, ULONG flags)
  somMToken wpDeleteFromContent;  // BOOL (WPFolder*, WPObject*)
} WPFolderClassDataStructure;

typedef struct WPShadowClassDataStructure {
  SOMClass* classObject;
  somMToken wpQueryShadowedObject;  // WPObject* (WPShadow*, BOOL lock)
} WPShadowClassDataStructure;

extern WPObjectClassDataStructure WPObjectClassData;
extern somCClassDataStructure WPObjectCClassData;
extern M_WPObjectClassDataStructure M_WPObjectClassData;
extern somCClassDataStructure M_WPObjectCClassData;
extern WPFileSystemClassDataStructure WPFileSystemClassData;
extern somCClassDataStructure WPFileSystemCClassData;
extern WPDataFileClassDataStructure WPDataFileClassData;
extern somCClassDataStructure WPDataFileCClassData;
extern WPFolderClassDataStructure WPFolderClassData;
extern somCClassDataStructure WPFolderCClassData;
extern WPShadowClassDataStructure WPShadowClassData;
extern somCClassDataStructure WPShadowCClassData;

SOMClass* SOMLINK WPObjectNewClass(LONG majorVersion, LONG minorVersion);
SOMClass* SOMLINK M_WPObjectNewClass(LONG majorVersion, LONG minorVersion);
SOMClass* SOMLINK WPFileSystemNewClass(LONG majorVersion, LONG minorVersion);
SOMClass* SOMLINK WPDataFileNewClass(LONG majorVersion, LONG minorVersion);
SOMClass* SOMLINK WPFolderNewClass(LONG majorVersion, LONG minorVersion);
SOMClass* SOMLINK WPShadowNewClass(LONG majorVersion, LONG minorVersion);

#define _WPObject (WPObjectClassData.classObject)
#define _WPFileSystem (WPFileSystemClassData.classObject)
#define _WPDataFile (WPDataFileClassData.classObject)
#define _WPFolder (WPFolderClassData.classObject)
#define _WPShadow (WPShadowClassData.classObject)

typedef BOOL(SOMLINK* somTD_WPObject_wpInitData)(WPObject*);
typedef BOOL(SOMLINK* somTD_WPObject_wpSetup)(WPObject*, PSZ);
typedef BOOL(SOMLINK* somTD_WPObject_wpScanSetupString)(WPObject*, PSZ, PSZ, PSZ, PULONG);
typedef HWND(SOMLINK* somTD_WPObject_wpViewObject)(WPObject*, HWND, ULONG, ULONG);
typedef ULONG(SOMLINK* somTD_WPObject_wpQueryDefaultView)(WPObject*);
typedef PVIEWITEM(SOMLINK* somTD_WPObject_wpFindViewItem)(WPObject*, ULONG, PVIEWITEM);
typedef HOBJECT(SOMLINK* somTD_WPObject_wpQueryHandle)(WPObject*);
typedef WPFolder*(SOMLINK* somTD_WPObject_wpQueryFolder)(WPObject*);
typedef PSZ(SOMLINK* somTD_WPObject_wpQueryTitle)(WPObject*);
typedef PUSEITEM(SOMLINK* somTD_WPObject_wpFindUseItem)(WPObject*, ULONG, PUSEITEM);
typedef BOOL(SOMLINK* somTD_WPObject_wpAddToObjUseList)(WPObject*, PUSEITEM);
typedef BOOL(SOMLINK* somTD_WPObject_wpDeleteFromObjUseList)(WPObject*, PUSEITEM);
typedef WPObject*(SOMLINK* somTD_M_WPObject_wpclsQueryObject)(M_WPObject*, HOBJECT);
typedef ULONG(SOMLINK* somTD_M_WPObject_wpclsQueryDefaultView)(M_WPObject*);
typedef ULONG(SOMLINK* somTD_M_WPObject_wpclsSetError)(M_WPObject*, ULONG);
typedef ULONG(SOMLINK* somTD_M_WPObject_wpclsQueryError)(M_WPObject*);
typedef BOOL(SOMLINK* somTD_M_WPObject_wpclsFindObjectFirst)(M_WPObject*, SOMClass**, PHFIND, PSZ, WPFolder*, BOOL,
                                                              PVOID, WPObject**, PULONG);
typedef BOOL(SOMLINK* somTD_M_WPObject_wpclsFindObjectNext)(M_WPObject*, HFIND, WPObject**, PULONG);
typedef BOOL(SOMLINK* somTD_M_WPObject_wpclsFindObjectEnd)(M_WPObject*, HFIND);
typedef BOOL(SOMLINK* somTD_WPFileSystem_wpQueryRealName)(WPFileSystem*, PSZ, PULONG, BOOL);
typedef BOOL(SOMLINK* somTD_WPFolder_wpPopulate)(WPFolder*, ULONG, PSZ, BOOL);
typedef ULONG(SOMLINK* somTD_WPFolder_wpQueryFldrFlags)(WPFolder*);
typedef BOOL(SOMLINK* somTD_WPFolder_wpSetFldrFlags)(WPFolder*, ULONG);
typedef BOOL(SOMLINK* somTD_WPFolder_wpDeleteFromContent)(WPFolder*, WPObject*);
typedef WPObject*(SOMLINK* somTD_WPShadow_wpQueryShadowedObject)(WPShadow*, BOOL);

// Method calls through the table, as class libraries spell them.
#define _wpInitData(o) SOM_Resolve(o, WPObject, wpInitData)(o)
#define _wpSetup(o, s) SOM_Resolve(o, WPObject, wpSetup)((o), (s))
#define _wpScanSetupString(o, s, k, v, pcb) SOM_Resolve(o, WPObject, wpScanSetupString)((o), (s), (k), (v), (pcb))
#define _wpViewObject(o, cnr, view, p) SOM_Resolve(o, WPObject, wpViewObject)((o), (cnr), (view), (p))
#define _wpQueryDefaultView(o) SOM_Resolve(o, WPObject, wpQueryDefaultView)(o)
#define _wpFindViewItem(o, mask, prev) SOM_Resolve(o, WPObject, wpFindViewItem)((o), (mask), (prev))
#define _wpQueryHandle(o) SOM_Resolve(o, WPObject, wpQueryHandle)(o)
#define _wpQueryFolder(o) SOM_Resolve(o, WPObject, wpQueryFolder)(o)
#define _wpQueryTitle(o) SOM_Resolve(o, WPObject, wpQueryTitle)(o)
#define _wpFindUseItem(o, type, prev) SOM_Resolve(o, WPObject, wpFindUseItem)((o), (type), (prev))
#define _wpAddToObjUseList(o, item) SOM_Resolve(o, WPObject, wpAddToObjUseList)((o), (item))
#define _wpDeleteFromObjUseList(o, item) SOM_Resolve(o, WPObject, wpDeleteFromObjUseList)((o), (item))
#define _wpclsQueryObject(c, h) SOM_Resolve(c, M_WPObject, wpclsQueryObject)((c), (h))
#define _wpclsQueryDefaultView(c) SOM_Resolve(c, M_WPObject, wpclsQueryDefaultView)(c)
#define _wpclsSetError(c, e) SOM_Resolve(c, M_WPObject, wpclsSetError)((c), (e))
#define _wpclsQueryError(c) SOM_Resolve(c, M_WPObject, wpclsQueryError)(c)
#define _wpclsFindObjectFirst(c, classes, phf, title, folder, sub, crit, buf, pcount) \
  SOM_Resolve(c, M_WPObject, wpclsFindObjectFirst)((c), (classes), (phf), (title), (folder), (sub), (crit), (buf), (pcount))
#define _wpclsFindObjectNext(c, hf, buf, pcount) SOM_Resolve(c, M_WPObject, wpclsFindObjectNext)((c), (hf), (buf), (pcount))
#define _wpclsFindObjectEnd(c, hf) SOM_Resolve(c, M_WPObject, wpclsFindObjectEnd)((c), (hf))
#define _wpQueryRealName(o, buf, pcb, q) SOM_Resolve(o, WPFileSystem, wpQueryRealName)((o), (buf), (pcb), (q))
#define _wpPopulate(o, r, path, fo) SOM_Resolve(o, WPFolder, wpPopulate)((o), (r), (path), (fo))
#define _wpQueryFldrFlags(o) SOM_Resolve(o, WPFolder, wpQueryFldrFlags)(o)
#define _wpSetFldrFlags(o, f) SOM_Resolve(o, WPFolder, wpSetFldrFlags)((o), (f))
#define _wpDeleteFromContent(o, obj) SOM_Resolve(o, WPFolder, wpDeleteFromContent)((o), (obj))
#define _wpQueryShadowedObject(o, lock) SOM_Resolve(o, WPShadow, wpQueryShadowedObject)((o), (lock))

OS2_END_C
