// Dialogs and the layer's control classes. The first section holds what
// every control and dialog shares (the dialog manager, dialog items,
// focus order, mnemonics); each control class then has its own section,
// in the order the classes were added. A new class appends its section.
#pragma once

#include "os2/win.h"

OS2_BEGIN_C

// ---- Dialogs -------------------------------------------------------------------
#define WM_QUERYDLGCODE 0x003A
#define WM_INITDLG 0x003B
#define WM_MATCHMNEMONIC 0x003D

// Answers to WM_QUERYDLGCODE: what a control wants from the dialog's keys.
#define DLGC_ENTRYFIELD 0x0001
#define DLGC_BUTTON 0x0002
#define DLGC_RADIOBUTTON 0x0004
#define DLGC_STATIC 0x0008
#define DLGC_DEFAULT 0x0010
#define DLGC_PUSHBUTTON 0x0020
#define DLGC_CHECKBOX 0x0040
#define DLGC_SCROLLBAR 0x0080
#define DLGC_MENU 0x0100
#define DLGC_TABONCLICK 0x0200
#define DLGC_MLE 0x0400

// Dialog frame style.
#define FS_DLGBORDER 0x00000080u

// Standard dialog button ids.
#define DID_OK 1
#define DID_CANCEL 2
#define DID_ERROR 0xffff

// WinEnumDlgItem.
#define EDI_FIRSTTABITEM 0
#define EDI_LASTTABITEM 1
#define EDI_NEXTTABITEM 2
#define EDI_PREVTABITEM 3
#define EDI_FIRSTGROUPITEM 4
#define EDI_LASTGROUPITEM 5
#define EDI_NEXTGROUPITEM 6
#define EDI_PREVGROUPITEM 7

HWND APIENTRY WinLoadDlg(HWND hwndParent, HWND hwndOwner, PFNWP pfnDlgProc, HMODULE hmod, ULONG idDlg,
                         PVOID pCreateParams);
ULONG APIENTRY WinProcessDlg(HWND hwndDlg);
ULONG APIENTRY WinDlgBox(HWND hwndParent, HWND hwndOwner, PFNWP pfnDlgProc, HMODULE hmod, ULONG idDlg,
                         PVOID pCreateParams);
BOOL APIENTRY WinDismissDlg(HWND hwndDlg, ULONG usResult);
MRESULT APIENTRY WinDefDlgProc(HWND hwndDlg, ULONG msg, MPARAM mp1, MPARAM mp2);

HWND APIENTRY WinEnumDlgItem(HWND hwndDlg, HWND hwnd, ULONG code);
MRESULT APIENTRY WinSendDlgItemMsg(HWND hwndDlg, ULONG idItem, ULONG msg, MPARAM mp1, MPARAM mp2);
ULONG APIENTRY WinQueryDlgItemText(HWND hwndDlg, ULONG idItem, LONG cchBufferMax, PSZ pchBuffer);
LONG APIENTRY WinQueryDlgItemTextLength(HWND hwndDlg, ULONG idItem);
BOOL APIENTRY WinSetDlgItemText(HWND hwndDlg, ULONG idItem, PCSZ pszText);
BOOL APIENTRY WinEnableWindowUpdate(HWND hwnd, BOOL fEnable);

// ---- Buttons (WC_BUTTON) ------------------------------------------------------
#define BS_PUSHBUTTON 0x0000u
#define BS_CHECKBOX 0x0001u
#define BS_AUTOCHECKBOX 0x0002u
#define BS_RADIOBUTTON 0x0003u
#define BS_AUTORADIOBUTTON 0x0004u
#define BS_3STATE 0x0005u
#define BS_AUTO3STATE 0x0006u
#define BS_USERBUTTON 0x0007u
#define BS_PRIMARYSTYLES 0x000Fu
#define BS_HELP 0x0100u
#define BS_SYSCOMMAND 0x0200u
#define BS_DEFAULT 0x0400u
#define BS_NOPOINTERFOCUS 0x0800u
#define BS_NOBORDER 0x1000u
#define BS_NOCURSORSELECT 0x2000u

#define BM_CLICK 0x0120
#define BM_QUERYHILITE 0x0121
#define BM_SETHILITE 0x0122
#define BM_QUERYCHECKINDEX 0x0123
#define BM_QUERYCHECK 0x0124
#define BM_SETCHECK 0x0125
#define BM_SETDEFAULT 0x0126

// WM_CONTROL notification codes of buttons (high word of mp1).
#define BN_CLICKED 1
#define BN_DBLCLICKED 2
#define BN_PAINT 3

// ---- Static controls (WC_STATIC) ----------------------------------------------
#define SS_TEXT 0x0001u
#define SS_GROUPBOX 0x0005u
#define SS_ICON 0x0003u
#define SS_BITMAP 0x0004u
#define SS_FGNDRECT 0x0006u
#define SS_HALFTONERECT 0x0007u
#define SS_BKGNDRECT 0x0008u
#define SS_FGNDFRAME 0x0009u
#define SS_HALFTONEFRAME 0x000Au
#define SS_BKGNDFRAME 0x000Bu
#define SS_SYSICON 0x000Cu
#define SS_AUTOSIZE 0x0040u

#define SM_SETHANDLE 0x0100
#define SM_QUERYHANDLE 0x0101

// ---- Entry fields (WC_ENTRYFIELD) ---------------------------------------------
#define ES_LEFT 0x0000u
#define ES_CENTER 0x0001u
#define ES_RIGHT 0x0002u
#define ES_AUTOSCROLL 0x0004u
#define ES_MARGIN 0x0008u
#define ES_AUTOTAB 0x0010u
#define ES_READONLY 0x0020u
#define ES_COMMAND 0x0040u
#define ES_UNREADABLE 0x0080u
#define ES_AUTOSIZE 0x0200u

#define EM_QUERYCHANGED 0x0140
#define EM_QUERYSEL 0x0141
#define EM_SETSEL 0x0142
#define EM_SETTEXTLIMIT 0x0143
#define EM_CUT 0x0144
#define EM_COPY 0x0145
#define EM_CLEAR 0x0146
#define EM_PASTE 0x0147
#define EM_QUERYFIRSTCHAR 0x0148
#define EM_SETFIRSTCHAR 0x0149
#define EM_QUERYREADONLY 0x014A
#define EM_SETREADONLY 0x014B
#define EM_SETINSERTMODE 0x014C

// WM_CONTROL notification codes of entry fields.
#define EN_SETFOCUS 0x0001
#define EN_KILLFOCUS 0x0002
#define EN_CHANGE 0x0004
#define EN_SCROLL 0x0008
#define EN_MEMERROR 0x0010
#define EN_OVERFLOW 0x0020

// ---- List boxes (WC_LISTBOX) --------------------------------------------------
#define LS_MULTIPLESEL 0x0001u
#define LS_OWNERDRAW 0x0002u
#define LS_NOADJUSTPOS 0x0004u
#define LS_HORZSCROLL 0x0008u
#define LS_EXTENDEDSEL 0x0010u

#define LM_QUERYITEMCOUNT 0x0160
#define LM_INSERTITEM 0x0161
#define LM_SETTOPINDEX 0x0162
#define LM_DELETEITEM 0x0163
#define LM_SELECTITEM 0x0164
#define LM_QUERYSELECTION 0x0165
#define LM_SETITEMTEXT 0x0166
#define LM_QUERYITEMTEXTLENGTH 0x0167
#define LM_QUERYITEMTEXT 0x0168
#define LM_SETITEMHANDLE 0x0169
#define LM_QUERYITEMHANDLE 0x016A
#define LM_SEARCHSTRING 0x016B
#define LM_SETITEMHEIGHT 0x016C
#define LM_QUERYTOPINDEX 0x016D
#define LM_DELETEALL 0x016E

// Item indexes with a meaning of their own; answered in the low 16 bits.
#define LIT_CURSOR (-4)
#define LIT_ERROR (-3)
#define LIT_MEMERROR (-2)
#define LIT_NONE (-1)
#define LIT_FIRST (-1)
#define LIT_END (-1)
#define LIT_SORTASCENDING (-2)
#define LIT_SORTDESCENDING (-3)

// LM_SEARCHSTRING flags (low word of mp1); none = whole text, any case.
#define LSS_SUBSTRING 0x0001
#define LSS_PREFIX 0x0002
#define LSS_CASESENSITIVE 0x0004

// WM_CONTROL notification codes of list boxes.
#define LN_SELECT 1
#define LN_SETFOCUS 2
#define LN_KILLFOCUS 3
#define LN_SCROLL 4
#define LN_ENTER 5

// ---- Spin buttons (WC_SPINBUTTON) ---------------------------------------------
#define SPBS_ALLCHARACTERS 0x0000u
#define SPBS_NUMERICONLY 0x0001u
#define SPBS_READONLY 0x0002u
#define SPBS_JUSTDEFAULT 0x0000u
#define SPBS_JUSTRIGHT 0x0004u
#define SPBS_JUSTLEFT 0x0008u
#define SPBS_JUSTCENTER 0x000Cu
#define SPBS_SERVANT 0x0000u
#define SPBS_MASTER 0x0010u
#define SPBS_NOBORDER 0x0020u
#define SPBS_PADWITHZEROS 0x0080u
#define SPBS_FASTSPIN 0x0100u

#define SPBM_OVERRIDESETLIMITS 0x0200
#define SPBM_QUERYLIMITS 0x0201
#define SPBM_SETTEXTLIMIT 0x0202
#define SPBM_SPINUP 0x0203
#define SPBM_SPINDOWN 0x0204
#define SPBM_QUERYVALUE 0x0205
#define SPBM_SETARRAY 0x0206
#define SPBM_SETLIMITS 0x0207
#define SPBM_SETCURRENTVALUE 0x0208
#define SPBM_SETMASTER 0x0209

// SPBM_QUERYVALUE: mp1 = where the value goes (LONG* for a numeric spin
// button, else char*), low word of mp2 = buffer size, high word = one of:
#define SPBQ_UPDATEIFVALID 0
#define SPBQ_ALWAYSUPDATE 1
#define SPBQ_DONOTUPDATE 3

// WM_CONTROL notification codes of spin buttons.
#define SPBN_UPARROW 0x020A
#define SPBN_DOWNARROW 0x020B
#define SPBN_ENDSPIN 0x020C
#define SPBN_CHANGE 0x020D
#define SPBN_SETFOCUS 0x020E
#define SPBN_KILLFOCUS 0x020F

// ---- Notebooks (WC_NOTEBOOK) --------------------------------------------------
#define BKS_BACKPAGESBR 0x0001u
#define BKS_BACKPAGESBL 0x0002u
#define BKS_BACKPAGESTR 0x0004u
#define BKS_BACKPAGESTL 0x0008u
#define BKS_MAJORTABRIGHT 0x0010u
#define BKS_MAJORTABLEFT 0x0020u
#define BKS_MAJORTABTOP 0x0040u
#define BKS_MAJORTABBOTTOM 0x0080u
#define BKS_SQUARETABS 0x0000u
#define BKS_ROUNDEDTABS 0x0100u
#define BKS_POLYGONTABS 0x0200u
#define BKS_SOLIDBIND 0x0000u
#define BKS_SPIRALBIND 0x0400u
#define BKS_TABBEDDIALOG 0x0800u
#define BKS_STATUSTEXTLEFT 0x0000u
#define BKS_STATUSTEXTRIGHT 0x1000u
#define BKS_STATUSTEXTCENTER 0x2000u
#define BKS_TABTEXTLEFT 0x0000u
#define BKS_TABTEXTRIGHT 0x4000u
#define BKS_TABTEXTCENTER 0x8000u

// Page attributes (BKM_INSERTPAGE, low word of mp2).
#define BKA_STATUSTEXTON 0x0001
#define BKA_MAJOR 0x0040
#define BKA_MINOR 0x0080
#define BKA_AUTOPAGESIZE 0x0100
#define BKA_END 0x0200
// Where a page goes or which page is meant (BKM_INSERTPAGE high word of mp2,
// BKM_QUERYPAGEID, BKM_DELETEPAGE).
#define BKA_LAST 0x0002
#define BKA_FIRST 0x0004
#define BKA_NEXT 0x0008
#define BKA_PREV 0x0010
#define BKA_TOP 0x0020
#define BKA_SINGLE 0x0040
#define BKA_TAB 0x0080
#define BKA_ALL 0x0001
// BKM_SETDIMENSIONS: which part is sized (mp2).
#define BKA_MAJORTAB 0x0001
#define BKA_MINORTAB 0x0002
#define BKA_PAGEBUTTON 0x0004
// BKM_SETNOTEBOOKCOLORS: which colour is set (mp2); mp1 = colour index.
#define BKA_BACKGROUNDPAGECOLORINDEX 0x0001
#define BKA_BACKGROUNDMAJORCOLORINDEX 0x0002
#define BKA_BACKGROUNDMINORCOLORINDEX 0x0003
#define BKA_FOREGROUNDMAJORCOLORINDEX 0x0004
#define BKA_FOREGROUNDMINORCOLORINDEX 0x0005

#define BKM_CALCPAGERECT 0x0353
#define BKM_DELETEPAGE 0x0354
#define BKM_INSERTPAGE 0x0355
#define BKM_INVALIDATETABS 0x0356
#define BKM_TURNTOPAGE 0x0357
#define BKM_QUERYPAGECOUNT 0x0358
#define BKM_QUERYPAGEID 0x0359
#define BKM_QUERYPAGEDATA 0x035A
#define BKM_QUERYPAGEWINDOWHWND 0x035B
#define BKM_QUERYTABTEXT 0x035D
#define BKM_SETDIMENSIONS 0x035E
#define BKM_SETPAGEDATA 0x035F
#define BKM_SETPAGEWINDOWHWND 0x0360
#define BKM_SETSTATUSLINETEXT 0x0361
#define BKM_SETTABTEXT 0x0363
#define BKM_SETNOTEBOOKCOLORS 0x0364
#define BKM_QUERYPAGESTYLE 0x0365
#define BKM_QUERYSTATUSLINETEXT 0x0366

// WM_CONTROL notification codes of notebooks.
#define BKN_PAGESELECTED 130
#define BKN_NEWPAGESIZE 131
#define BKN_HELP 132
#define BKN_PAGEDELETED 133
#define BKN_PAGESELECTEDPENDING 134

// mp2 of BKN_PAGESELECTED and BKN_PAGESELECTEDPENDING. Setting
// ulPageIdNew to 0 in the pending notice keeps the current page.
typedef struct _PAGESELECTNOTIFY {
  HWND hwndBook;
  ULONG ulPageIdCur;
  ULONG ulPageIdNew;
} PAGESELECTNOTIFY;
typedef PAGESELECTNOTIFY* PPAGESELECTNOTIFY;

// BKM_QUERYSTATUSLINETEXT and BKM_QUERYTABTEXT: mp2 points to one.
typedef struct _BOOKTEXT {
  PSZ pString;
  ULONG textLen;
} BOOKTEXT;
typedef BOOKTEXT* PBOOKTEXT;

// mp2 of BKN_PAGEDELETED, sent once for each page removed: the page's
// window (which the notebook does not destroy) and its data.
typedef struct _DELETENOTIFY {
  HWND hwndBook;
  HWND hwndPage;
  PVOID pAppPageData;
} DELETENOTIFY;
typedef DELETENOTIFY* PDELETENOTIFY;

// ---- Menus (WC_MENU) ----------------------------------------------------------
#define MS_ACTIONBAR 0x0001u
#define MS_TITLEBUTTON 0x0002u
#define MS_VERTICALFLIP 0x0004u

#define MIS_TEXT 0x0001u
#define MIS_BITMAP 0x0002u
#define MIS_SEPARATOR 0x0004u
#define MIS_OWNERDRAW 0x0008u
#define MIS_SUBMENU 0x0010u
#define MIS_MULTMENU 0x0020u
#define MIS_SYSCOMMAND 0x0040u
#define MIS_HELP 0x0080u
#define MIS_STATIC 0x0100u
#define MIS_BUTTONSEPARATOR 0x0200u
#define MIS_BREAK 0x0400u
#define MIS_BREAKSEPARATOR 0x0800u

#define MIA_NODISMISS 0x0020u
#define MIA_FRAMED 0x1000u
#define MIA_CHECKED 0x2000u
#define MIA_DISABLED 0x4000u
#define MIA_HILITED 0x8000u

#define WM_INITMENU 0x0033
#define WM_MENUSELECT 0x0034
#define WM_MENUEND 0x0035

#define MM_INSERTITEM 0x0180
#define MM_DELETEITEM 0x0181
#define MM_QUERYITEM 0x0182
#define MM_SETITEM 0x0183
#define MM_QUERYITEMCOUNT 0x0184
#define MM_STARTMENUMODE 0x0185
#define MM_ENDMENUMODE 0x0186
#define MM_REMOVEITEM 0x0188
#define MM_SELECTITEM 0x0189
#define MM_QUERYSELITEMID 0x018A
#define MM_QUERYITEMTEXT 0x018B
#define MM_QUERYITEMTEXTLENGTH 0x018C
#define MM_SETITEMHANDLE 0x018D
#define MM_SETITEMTEXT 0x018E
#define MM_ITEMPOSITIONFROMID 0x018F
#define MM_ITEMIDFROMPOSITION 0x0190
#define MM_QUERYITEMATTR 0x0191
#define MM_SETITEMATTR 0x0192
#define MM_ISITEMVALID 0x0193
#define MM_QUERYITEMRECT 0x0194

#define MIT_END (-1)
#define MIT_NONE (-1)
#define MIT_MEMERROR (-1)
#define MIT_ERROR (-1)

typedef struct _MENUITEM {
  SHORT iPosition;
  USHORT afStyle;
  USHORT afAttribute;
  USHORT id;
  HWND hwndSubMenu;
  ULONG hItem;
} MENUITEM;
typedef MENUITEM* PMENUITEM;

// WinPopupMenu flags.
#define PU_NONE 0x0000u
#define PU_POSITIONONITEM 0x0001u
#define PU_HCONSTRAIN 0x0002u
#define PU_VCONSTRAIN 0x0004u
#define PU_MOUSEBUTTON1DOWN 0x0008u
#define PU_MOUSEBUTTON2DOWN 0x0010u
#define PU_MOUSEBUTTON3DOWN 0x0018u
#define PU_SELECTITEM 0x0020u
#define PU_MOUSEBUTTON1 0x0040u
#define PU_MOUSEBUTTON2 0x0080u
#define PU_MOUSEBUTTON3 0x0100u
#define PU_KEYBOARD 0x0200u

HWND APIENTRY WinLoadMenu(HWND hwndFrame, HMODULE hmod, ULONG idMenu);
BOOL APIENTRY WinPopupMenu(HWND hwndParent, HWND hwndOwner, HWND hwndMenu, LONG x, LONG y, LONG idItem, ULONG fs);

OS2_END_C
