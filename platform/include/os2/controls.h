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

OS2_END_C
