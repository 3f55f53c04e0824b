// Presentation Manager window services: anchor blocks, message queues,
// windows and their classes, messages, timers, placement, the switch list,
// hooks and system values. Controls, dialogs and menus add to this in
// os2/controls.h.
#pragma once

#include "os2/base.h"

OS2_BEGIN_C

// ---- Messages --------------------------------------------------------------
#define WM_NULL 0x0000
#define WM_CREATE 0x0001
#define WM_DESTROY 0x0002
#define WM_ENABLE 0x0004
#define WM_SHOW 0x0005
#define WM_MOVE 0x0006
#define WM_SIZE 0x0007
#define WM_ADJUSTWINDOWPOS 0x0008
#define WM_SETWINDOWPARAMS 0x000B
#define WM_HITTEST 0x000C
#define WM_ACTIVATE 0x000D
#define WM_SETFOCUS 0x000F
#define WM_SETSELECTION 0x0010
#define WM_COMMAND 0x0020
#define WM_SYSCOMMAND 0x0021
#define WM_HELP 0x0022
#define WM_PAINT 0x0023
#define WM_TIMER 0x0024
#define WM_CLOSE 0x0029
#define WM_QUIT 0x002A
#define WM_CONTROL 0x0030
#define WM_MINMAXFRAME 0x0046
#define WM_ERASEBACKGROUND 0x004F
#define WM_WINDOWPOSCHANGED 0x0055
#define WM_PRESPARAMCHANGED 0x005E
#define WM_CHAR 0x007A
#define WM_MOUSEMOVE 0x0070
#define WM_BUTTON1DOWN 0x0071
#define WM_BUTTON1UP 0x0072
#define WM_BUTTON1DBLCLK 0x0073
#define WM_BUTTON2DOWN 0x0074
#define WM_BUTTON2UP 0x0075
#define WM_BUTTON2DBLCLK 0x0076
#define WM_BUTTON3DOWN 0x0077
#define WM_BUTTON3UP 0x0078
#define WM_BUTTON3DBLCLK 0x0079
#define WM_BUTTON1CLICK 0x0413
#define WM_BUTTON2CLICK 0x0416
#define WM_BUTTON3CLICK 0x0419
#define WM_CONTEXTMENU 0x0424
#define WM_USER 0x1000

// Keyboard-state flags in the high word of mp2 of pointer messages and in
// the low word of mp1 of WM_CHAR.
#define KC_NONE 0x0000
#define KC_CHAR 0x0001
#define KC_VIRTUALKEY 0x0002
#define KC_SCANCODE 0x0004
#define KC_SHIFT 0x0008
#define KC_CTRL 0x0010
#define KC_ALT 0x0020
#define KC_KEYUP 0x0040

// Virtual keys (WinGetKeyState and WM_CHAR).
#define VK_BUTTON1 0x01
#define VK_BUTTON2 0x02
#define VK_BUTTON3 0x03
#define VK_NEWLINE 0x08
#define VK_SHIFT 0x09
#define VK_CTRL 0x0A
#define VK_ALT 0x0B
#define VK_ESC 0x0F
#define VK_SPACE 0x10
#define VK_BACKSPACE 0x05
#define VK_PAGEUP 0x11
#define VK_PAGEDOWN 0x12
#define VK_END 0x13
#define VK_HOME 0x18
#define VK_LEFT 0x14
#define VK_UP 0x15
#define VK_RIGHT 0x16
#define VK_DOWN 0x17
#define VK_TAB 0x06
#define VK_BACKTAB 0x07
#define VK_INSERT 0x1A
#define VK_DELETE 0x1B
#define VK_ENTER 0x1E
#define VK_F1 0x20
#define VK_F4 0x23
#define VK_F5 0x24
#define VK_F7 0x26
#define VK_F8 0x27
#define VK_F9 0x28
#define VK_F10 0x29
#define VK_F11 0x2A

// ---- Windows -----------------------------------------------------------------
#define HWND_DESKTOP ((HWND)1)
#define HWND_OBJECT ((HWND)2)
#define HWND_TOP ((HWND)3)
#define HWND_BOTTOM ((HWND)4)

#define WS_VISIBLE 0x80000000u
#define WS_DISABLED 0x40000000u
#define WS_CLIPCHILDREN 0x20000000u
#define WS_CLIPSIBLINGS 0x10000000u
#define WS_PARENTCLIP 0x08000000u
#define WS_SAVEBITS 0x04000000u
#define WS_SYNCPAINT 0x02000000u
#define WS_MINIMIZED 0x01000000u
#define WS_MAXIMIZED 0x00800000u
#define WS_GROUP 0x00010000u
#define WS_TABSTOP 0x00020000u

#define CS_MOVENOTIFY 0x00000001u
#define CS_SIZEREDRAW 0x00000004u
#define CS_HITTEST 0x00000008u  // windows of the class are asked WM_HITTEST

// Answers to WM_HITTEST (mp1: the pointer in window coordinates).
#define HT_NORMAL 0
#define HT_TRANSPARENT (-1)
#define HT_DISCARD (-2)
#define HT_ERROR (-3)
#define CS_CLIPCHILDREN 0x20000000u
#define CS_CLIPSIBLINGS 0x10000000u
#define CS_SYNCPAINT 0x02000000u

// Frame creation flags.
#define FCF_TITLEBAR 0x00000001u
#define FCF_SYSMENU 0x00000002u
#define FCF_MENU 0x00000004u
#define FCF_SIZEBORDER 0x00000008u
#define FCF_MINBUTTON 0x00000010u
#define FCF_MAXBUTTON 0x00000020u
#define FCF_MINMAX (FCF_MINBUTTON | FCF_MAXBUTTON)
#define FCF_VERTSCROLL 0x00000040u
#define FCF_HORZSCROLL 0x00000080u
#define FCF_DLGBORDER 0x00000100u
#define FCF_BORDER 0x00000200u
#define FCF_SHELLPOSITION 0x00000400u
#define FCF_TASKLIST 0x00000800u
#define FCF_NOBYTEALIGN 0x00001000u
#define FCF_NOMOVEWITHOWNER 0x00002000u
#define FCF_ICON 0x00004000u
#define FCF_ACCELTABLE 0x00008000u
#define FCF_SYSMODAL 0x00010000u

// Frame control ids.
#define FID_SYSMENU 0x8002
#define FID_TITLEBAR 0x8003
#define FID_MINMAX 0x8004
#define FID_MENU 0x8005
#define FID_CLIENT 0x8008

// Window classes the layer registers (predefined class names are small
// integers passed as pointers, as PM does).
#define WC_FRAME ((PCSZ)0xffff0001)
#define WC_BUTTON ((PCSZ)0xffff0003)
#define WC_STATIC ((PCSZ)0xffff0005)
#define WC_ENTRYFIELD ((PCSZ)0xffff0006)
#define WC_LISTBOX ((PCSZ)0xffff0007)
#define WC_TITLEBAR ((PCSZ)0xffff0009)
#define WC_SPINBUTTON ((PCSZ)0xffff0020)
#define WC_NOTEBOOK ((PCSZ)0xffff0028)
#define WC_MENU ((PCSZ)0xffff0004)

// Window creation data: WM_CREATE carries it in mp2 (mp1 is the control
// data). The field order is the one PM programs read.
typedef struct _CREATESTRUCT {
  PVOID pPresParams;
  PVOID pCtlData;
  ULONG id;
  HWND hwndInsertBehind;
  HWND hwndOwner;
  LONG cy;
  LONG cx;
  LONG y;
  LONG x;
  ULONG flStyle;
  PCSZ pszText;
  PCSZ pszClass;
  HWND hwndParent;
} CREATESTRUCT;
typedef CREATESTRUCT* PCREATESTRUCT;

// WM_SETWINDOWPARAMS: mp1 points to one. WinSetWindowText sends it and
// WinDefWindowProc stores the text; a control that keeps its own text
// (an entry field) takes it there.
#define WPM_TEXT 0x0001
#define WPM_CCHTEXT 0x0002
typedef struct _WNDPARAMS {
  ULONG fsStatus;  // WPM_* bits: which fields count
  ULONG cchText;
  PSZ pszText;
} WNDPARAMS;
typedef WNDPARAMS* PWNDPARAMS;

// Control data of WC_FRAME windows made with WinCreateWindow.
typedef struct _FRAMECDATA {
  USHORT cb;
  ULONG flCreateFlags;
  USHORT hmodResources;
  USHORT idResources;
} FRAMECDATA;
typedef FRAMECDATA* PFRAMECDATA;

// Presentation parameters given at creation: cb bytes of PARAM records,
// each an id, a byte count and the bytes.
typedef struct _PARAM {
  ULONG id;
  ULONG cb;
  BYTE ab[1];
} PARAM;
typedef PARAM* PPARAM;
typedef struct _PRESPARAMS {
  ULONG cb;
  PARAM aparam[1];
} PRESPARAMS;
typedef PRESPARAMS* PPRESPARAMS;

// System commands (WM_SYSCOMMAND, mp1 low word).
#define SC_SIZE 0x8000
#define SC_MOVE 0x8001
#define SC_MINIMIZE 0x8002
#define SC_MAXIMIZE 0x8003
#define SC_CLOSE 0x8004
#define SC_RESTORE 0x8008
#define SC_SYSMENU 0x800A  // opens the system menu (its item in FID_SYSMENU)
#define SC_HIDE 0x8011

// Command sources (WM_COMMAND, WM_SYSCOMMAND, mp2 low word).
#define CMDSRC_PUSHBUTTON 1
#define CMDSRC_MENU 2
#define CMDSRC_ACCELERATOR 3
#define CMDSRC_OTHER 0

// WinQueryWindow relations.
#define QW_NEXT 0
#define QW_PREV 1
#define QW_TOP 2
#define QW_BOTTOM 3
#define QW_OWNER 4
#define QW_PARENT 5
#define QW_NEXTTOP 6
#define QW_PREVTOP 7
#define QW_FRAMEOWNER 8

// Window words.
#define QWL_USER 0
#define QWL_STYLE (-2)
#define QWS_ID (-1)
#define QWS_XRESTORE 12
#define QWS_YRESTORE 14
#define QWS_CXRESTORE 16
#define QWS_CYRESTORE 18
#define QWS_XMINIMIZE 20
#define QWS_YMINIMIZE 22

// ---- Positions ---------------------------------------------------------------
#define SWP_SIZE 0x0001
#define SWP_MOVE 0x0002
#define SWP_ZORDER 0x0004
#define SWP_SHOW 0x0008
#define SWP_HIDE 0x0010
#define SWP_NOREDRAW 0x0020
#define SWP_NOADJUST 0x0040
#define SWP_ACTIVATE 0x0080
#define SWP_DEACTIVATE 0x0100
#define SWP_EXTSTATECHANGE 0x0200
#define SWP_MINIMIZE 0x0400
#define SWP_MAXIMIZE 0x0800
#define SWP_RESTORE 0x1000
#define SWP_FOCUSACTIVATE 0x2000
#define SWP_FOCUSDEACTIVATE 0x4000

typedef struct _SWP {
  ULONG fl;
  LONG cy;
  LONG cx;
  LONG y;
  LONG x;
  HWND hwndInsertBehind;
  HWND hwnd;
  ULONG ulReserved1;
  ULONG ulReserved2;
} SWP;
typedef SWP* PSWP;

// ---- Message queue -----------------------------------------------------------
typedef struct _QMSG {
  HWND hwnd;
  ULONG msg;
  MPARAM mp1;
  MPARAM mp2;
  ULONG time;
  POINTL ptl;
  ULONG reserved;
} QMSG;
typedef QMSG* PQMSG;

#define PM_REMOVE 0x0001
#define PM_NOREMOVE 0x0000

HAB APIENTRY WinInitialize(ULONG flOptions);
BOOL APIENTRY WinTerminate(HAB hab);
HMQ APIENTRY WinCreateMsgQueue(HAB hab, LONG cmsg);
BOOL APIENTRY WinDestroyMsgQueue(HMQ hmq);
HAB APIENTRY WinQueryAnchorBlock(HWND hwnd);
ULONG APIENTRY WinGetLastError(HAB hab);

BOOL APIENTRY WinRegisterClass(HAB hab, PCSZ pszClassName, PFNWP pfnWndProc, ULONG flStyle, ULONG cbWindowData);
HWND APIENTRY WinCreateWindow(HWND hwndParent, PCSZ pszClass, PCSZ pszName, ULONG flStyle, LONG x, LONG y, LONG cx,
                              LONG cy, HWND hwndOwner, HWND hwndInsertBehind, ULONG id, PVOID pCtlData,
                              PVOID pPresParams);
HWND APIENTRY WinCreateStdWindow(HWND hwndParent, ULONG flStyle, PULONG pflCreateFlags, PCSZ pszClientClass,
                                 PCSZ pszTitle, ULONG styleClient, HMODULE hmod, ULONG idResources,
                                 PHWND phwndClient);
BOOL APIENTRY WinDestroyWindow(HWND hwnd);
BOOL APIENTRY WinIsWindow(HAB hab, HWND hwnd);
BOOL APIENTRY WinIsWindowVisible(HWND hwnd);
BOOL APIENTRY WinIsWindowEnabled(HWND hwnd);
BOOL APIENTRY WinEnableWindow(HWND hwnd, BOOL fEnable);
BOOL APIENTRY WinShowWindow(HWND hwnd, BOOL fShow);
HWND APIENTRY WinQueryWindow(HWND hwnd, LONG cmd);
HWND APIENTRY WinWindowFromID(HWND hwndParent, ULONG id);
BOOL APIENTRY WinIsChild(HWND hwnd, HWND hwndParent);
BOOL APIENTRY WinSetParent(HWND hwnd, HWND hwndNewParent, BOOL fRedraw);
BOOL APIENTRY WinSetOwner(HWND hwnd, HWND hwndNewOwner);
LONG APIENTRY WinQueryWindowText(HWND hwnd, LONG cchBufferMax, PCHAR pchBuffer);
LONG APIENTRY WinQueryWindowTextLength(HWND hwnd);
BOOL APIENTRY WinSetWindowText(HWND hwnd, PCSZ pszText);
ULONG APIENTRY WinQueryWindowULong(HWND hwnd, LONG index);
BOOL APIENTRY WinSetWindowULong(HWND hwnd, LONG index, ULONG ul);
USHORT APIENTRY WinQueryWindowUShort(HWND hwnd, LONG index);
BOOL APIENTRY WinSetWindowUShort(HWND hwnd, LONG index, USHORT us);
PVOID APIENTRY WinQueryWindowPtr(HWND hwnd, LONG index);
BOOL APIENTRY WinSetWindowPtr(HWND hwnd, LONG index, PVOID p);
PFNWP APIENTRY WinSubclassWindow(HWND hwnd, PFNWP pfnwp);
LONG APIENTRY WinQueryClassName(HWND hwnd, LONG cchMax, PCHAR pch);

MRESULT APIENTRY WinSendMsg(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
BOOL APIENTRY WinPostMsg(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
BOOL APIENTRY WinGetMsg(HAB hab, PQMSG pqmsg, HWND hwndFilter, ULONG msgFilterFirst, ULONG msgFilterLast);
BOOL APIENTRY WinPeekMsg(HAB hab, PQMSG pqmsg, HWND hwndFilter, ULONG msgFilterFirst, ULONG msgFilterLast,
                         ULONG fl);
MRESULT APIENTRY WinDispatchMsg(HAB hab, PQMSG pqmsg);
BOOL APIENTRY WinPostQueueMsg(HMQ hmq, ULONG msg, MPARAM mp1, MPARAM mp2);
BOOL APIENTRY WinInSendMsg(HAB hab);
ULONG APIENTRY WinQueryQueueStatus(HWND hwndDesktop);
MRESULT APIENTRY WinDefWindowProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);

// ---- Timers ------------------------------------------------------------------
#define TID_USERMAX 0x7fff
ULONG APIENTRY WinStartTimer(HAB hab, HWND hwnd, ULONG idTimer, ULONG dtTimeout);
BOOL APIENTRY WinStopTimer(HAB hab, HWND hwnd, ULONG idTimer);
ULONG APIENTRY WinGetCurrentTime(HAB hab);

// ---- Placement, activation and focus ----------------------------------------
BOOL APIENTRY WinQueryWindowPos(HWND hwnd, PSWP pswp);
BOOL APIENTRY WinSetWindowPos(HWND hwnd, HWND hwndInsertBehind, LONG x, LONG y, LONG cx, LONG cy, ULONG fl);
BOOL APIENTRY WinQueryWindowRect(HWND hwnd, PRECTL prcl);
BOOL APIENTRY WinMapWindowPoints(HWND hwndFrom, HWND hwndTo, PPOINTL prgptl, LONG cwpt);
BOOL APIENTRY WinSetActiveWindow(HWND hwndDesktop, HWND hwnd);
HWND APIENTRY WinQueryActiveWindow(HWND hwndDesktop);
BOOL APIENTRY WinSetFocus(HWND hwndDesktop, HWND hwndNewFocus);
HWND APIENTRY WinQueryFocus(HWND hwndDesktop);
HWND APIENTRY WinQueryDesktopWindow(HAB hab, ULONG hdc);
HWND APIENTRY WinWindowFromPoint(HWND hwnd, PPOINTL pptl, BOOL fChildren);
BOOL APIENTRY WinQueryPointerPos(HWND hwndDesktop, PPOINTL pptl);
LONG APIENTRY WinGetKeyState(HWND hwndDesktop, LONG vkey);
BOOL APIENTRY WinMapDlgPoints(HWND hwndDlg, PPOINTL prgwptl, ULONG cwpt, BOOL fCalcWindowCoords);

// ---- System values -----------------------------------------------------------
#define SV_CXSCREEN 20
#define SV_CYSCREEN 21
#define SV_CXPOINTER 22
#define SV_CYPOINTER 23
#define SV_CXICON 38
#define SV_CYICON 39
#define SV_CYTITLEBAR 30
#define SV_CXDLGFRAME 25
#define SV_CYDLGFRAME 26
#define SV_CXBORDER 4
#define SV_CYBORDER 5
#define SV_CXSIZEBORDER 27
#define SV_CYSIZEBORDER 28
#define SV_CXMINMAXBUTTON 31
#define SV_CYMINMAXBUTTON 32
#define SV_CYMENU 33
#define SV_CXDBLCLK 12
#define SV_CYDBLCLK 13
#define SV_DBLCLKTIME 10
LONG APIENTRY WinQuerySysValue(HWND hwndDesktop, LONG iSysValue);

// The layer's own, with no OS/2 counterpart (PM knows one screen): the
// monitors of the desktop, for programs that treat each one apart.
// Fills up to cMax rectangles of arcl with the monitors' areas in desktop
// coordinates (right and top exclusive) and returns how many monitors
// there are, at least 1: without monitor information the whole screen is
// the one monitor. The list follows the monitors as they change.
ULONG APIENTRY os2_query_monitors(HWND hwndDesktop, PRECTL arcl, ULONG cMax);
// The layer's own too: TRUE, with *prcl set to the area it covers, while
// the active window is shown full screen by the window system; FALSE
// otherwise.
BOOL APIENTRY os2_query_fullscreen_area(HWND hwndDesktop, PRECTL prcl);

// ---- Presentation parameters ------------------------------------------------
#define PP_FOREGROUNDCOLOR 1
#define PP_BACKGROUNDCOLOR 3
#define PP_FONTNAMESIZE 15
BOOL APIENTRY WinSetPresParam(HWND hwnd, ULONG id, ULONG cbParam, PVOID pbParam);
ULONG APIENTRY WinQueryPresParam(HWND hwnd, ULONG id1, ULONG id2, PULONG pulId, ULONG cbBuf, PVOID pbBuf,
                                 ULONG fs);
#define QPF_NOINHERIT 0x0001

// ---- Painting ------------------------------------------------------------------
#define CLR_DEFAULT (-3)
#define CLR_WHITE (-2)
#define CLR_BLACK (-1)
#define CLR_BACKGROUND 0
#define CLR_BLUE 1
#define CLR_RED 2
#define CLR_PINK 3
#define CLR_GREEN 4
#define CLR_CYAN 5
#define CLR_YELLOW 6
#define CLR_NEUTRAL 7
#define CLR_DARKGRAY 8
#define CLR_PALEGRAY 15
#define SYSCLR_FIELDBACKGROUND (-42)
#define SYSCLR_WINDOW (-20)
#define SYSCLR_WINDOWTEXT (-21)
#define SYSCLR_BUTTONMIDDLE (-12)
#define SYSCLR_DIALOGBACKGROUND (-13)

#define DT_LEFT 0x0000
#define DT_QUERYEXTENT 0x0002
#define DT_UNDERSCORE 0x0010
#define DT_STRIKEOUT 0x0020
#define DT_CENTER 0x0100
#define DT_RIGHT 0x0200
#define DT_TOP 0x0000
#define DT_VCENTER 0x0400
#define DT_BOTTOM 0x0800
#define DT_HALFTONE 0x1000
#define DT_MNEMONIC 0x2000
#define DT_WORDBREAK 0x4000
#define DT_ERASERECT 0x8000

HPS APIENTRY WinGetPS(HWND hwnd);
BOOL APIENTRY WinReleasePS(HPS hps);
HPS APIENTRY WinBeginPaint(HWND hwnd, HPS hps, PRECTL prclPaint);
BOOL APIENTRY WinEndPaint(HPS hps);
BOOL APIENTRY WinFillRect(HPS hps, PRECTL prcl, LONG lColor);
LONG APIENTRY WinDrawText(HPS hps, LONG cchText, PCCH pchText, PRECTL prcl, LONG clrFore, LONG clrBack,
                          ULONG flCmd);
BOOL APIENTRY WinInvalidateRect(HWND hwnd, PRECTL prcl, BOOL fIncludeChildren);
BOOL APIENTRY WinValidateRect(HWND hwnd, PRECTL prcl, BOOL fIncludeChildren);
BOOL APIENTRY WinUpdateWindow(HWND hwnd);

// ---- Switch list ---------------------------------------------------------------
#define MAXNAMEL 60
typedef struct _SWCNTRL {
  HWND hwnd;
  HWND hwndIcon;
  HPROGRAM hprog;
  PID idProcess;
  ULONG idSession;
  ULONG uchVisibility;
  ULONG fbJump;
  CHAR szSwtitle[MAXNAMEL + 4];
  ULONG bProgType;
} SWCNTRL;
typedef SWCNTRL* PSWCNTRL;

typedef struct _SWENTRY {
  HSWITCH hswitch;
  SWCNTRL swctl;
} SWENTRY;
typedef SWENTRY* PSWENTRY;

typedef struct _SWBLOCK {
  ULONG cswentry;
  SWENTRY aswentry[1];
} SWBLOCK;
typedef SWBLOCK* PSWBLOCK;

#define SWL_VISIBLE 0x04
#define SWL_INVISIBLE 0x01
#define SWL_JUMPABLE 0x02

ULONG APIENTRY WinQuerySwitchList(HAB hab, PSWBLOCK pswblk, ULONG usDataLength);
ULONG APIENTRY WinSwitchToProgram(HSWITCH hswitch);
ULONG APIENTRY WinQuerySwitchEntry(HSWITCH hswitch, PSWCNTRL pswctl);
HSWITCH APIENTRY WinQuerySwitchHandle(HWND hwnd, PID pid);
// The switch entry of a program the shell started (its application
// handle): the entry of a window of that program or of a program it
// started; 0 while it shows none.
HSWITCH APIENTRY WINHSWITCHFROMHAPP(HAPP happ);

// Keeps a message queue out of the shutdown of the session: always
// (fCancelAlways TRUE), or for a shutdown in progress only.
BOOL APIENTRY WinCancelShutdown(HMQ hmq, BOOL fCancelAlways);

// ---- Hooks ---------------------------------------------------------------------
// An input hook sees every pointer and keyboard message the Desktop delivers,
// system-wide, before it is dispatched; returning TRUE swallows it. A
// send-message hook sees messages sent to windows; the layer also reports
// the restacking of any top-level window, ours or another program's, to it
// as WM_WINDOWPOSCHANGED.
#define HK_SENDMSG 0
#define HK_INPUT 1
#define HMQ_CURRENT ((HMQ)1)

typedef struct _SMHSTRUCT {
  MPARAM mp2;
  MPARAM mp1;
  ULONG msg;
  HWND hwnd;
  ULONG model;
} SMHSTRUCT;
typedef SMHSTRUCT* PSMHSTRUCT;

typedef BOOL (*PFNINPUTHOOK)(HAB hab, PQMSG pqmsg, ULONG fs);
typedef void (*PFNSENDMSGHOOK)(HAB hab, PSMHSTRUCT psmh, BOOL fInterTask);
BOOL APIENTRY WinSetHook(HAB hab, HMQ hmq, LONG iHook, PFN pfnHook, HMODULE hmod);
BOOL APIENTRY WinReleaseHook(HAB hab, HMQ hmq, LONG iHook, PFN pfnHook, HMODULE hmod);

// ---- Workplace Shell object services reached through PM -----------------------
HOBJECT APIENTRY WinQueryObject(PCSZ pszObjectID);
BOOL APIENTRY WinSetObjectData(HOBJECT hObject, PCSZ pszSetupString);

// ---- Error codes kept per thread (WinGetLastError) ---------------------------
#define PMERR_INVALID_HWND 0x1001
#define PMERR_INVALID_HAB 0x1002
#define PMERR_INVALID_PARAMETER 0x1208
#define PMERR_NO_MSG_QUEUE 0x1003
#define PMERR_NOT_IN_SEND 0x1004
#define PMERR_RESOURCE_NOT_FOUND 0x100a
#define PMERR_INVALID_HMQ 0x1005
#define PMERR_INVALID_FLAG 0x1006
#define PMERR_INVALID_HPS 0x1007
#define PMERR_INVALID_HSWITCH 0x1008
#define PMERR_INVALID_HOOK 0x1009
#define PMERR_CLASS_NOT_FOUND 0x100b
#define PMERR_WINDOW_NOT_LOCKED 0x100c
#define PMERR_INVALID_INDEX 0x100d
#define PMERR_QUEUE_ALREADY_EXISTS 0x100e
#define PMERR_TIMER_NOT_FOUND 0x100f
#define PMERR_NOT_SUPPORTED 0x1010

OS2_END_C
