// Direct manipulation: the drag information a target receives with
// DM_DRAGOVER and DM_DROP, its items and string handles.
#pragma once

#include "os2/win.h"

OS2_BEGIN_C

#define DM_DROPHELP 0x032C
#define DM_DRAGLEAVE 0x032D
#define DM_DRAGOVER 0x032E
#define DM_DROP 0x032F

// Drag-over answers (low word of the reply).
#define DOR_NODROP 0x0000
#define DOR_DROP 0x0001
#define DOR_NODROPOP 0x0002
#define DOR_NEVERDROP 0x0003

// Operations (high word of the reply, DRAGINFO.usOperation).
#define DO_DEFAULT 0xBFFE
#define DO_UNKNOWN 0xBFFF
#define DO_COPY 0x0010
#define DO_MOVE 0x0020
#define DO_LINK 0x0018
// DRAGITEM.fsSupportedOps.
#define DO_COPYABLE 0x0001
#define DO_MOVEABLE 0x0002
#define DO_LINKABLE 0x0004

// DRAGITEM.fsControl.
#define DC_OPEN 0x0001
#define DC_REF 0x0002
#define DC_GROUP 0x0004
#define DC_CONTAINER 0x0008
#define DC_PREPARE 0x0010
#define DC_REMOVEABLEMEDIA 0x0020

typedef struct _DRAGITEM {
  HWND hwndItem;
  ULONG ulItemID;
  HSTR hstrType;
  HSTR hstrRMF;
  HSTR hstrContainerName;
  HSTR hstrSourceName;
  HSTR hstrTargetName;
  SHORT cxOffset;
  SHORT cyOffset;
  USHORT fsControl;
  USHORT fsSupportedOps;
} DRAGITEM;
typedef DRAGITEM* PDRAGITEM;

// The items follow the DRAGINFO in the same block, cbDragitem bytes each.
typedef struct _DRAGINFO {
  ULONG cbDraginfo;
  USHORT cbDragitem;
  USHORT usOperation;
  HWND hwndSource;
  SHORT xDrop;
  SHORT yDrop;
  USHORT cditem;
  USHORT usReserved;
} DRAGINFO;
typedef DRAGINFO* PDRAGINFO;

// Access and release by a target.
BOOL APIENTRY DrgAccessDraginfo(PDRAGINFO pdinfo);
BOOL APIENTRY DrgFreeDraginfo(PDRAGINFO pdinfo);
ULONG APIENTRY DrgQueryDragitemCount(PDRAGINFO pdinfo);
PDRAGITEM APIENTRY DrgQueryDragitemPtr(PDRAGINFO pdinfo, ULONG ulIndex);
// Whether the item's rendering mechanism and format string offers the
// mechanism (and format, when not NULL).
BOOL APIENTRY DrgVerifyRMF(PDRAGITEM pditem, PCSZ pszMech, PCSZ pszFmt);

// String handles.
HSTR APIENTRY DrgAddStrHandle(PCSZ psz);
BOOL APIENTRY DrgDeleteStrHandle(HSTR hstr);
ULONG APIENTRY DrgQueryStrName(HSTR hstr, ULONG cbBuffer, PSZ pBuffer);
ULONG APIENTRY DrgQueryStrNameLen(HSTR hstr);

// Building drag information, as a drag source does.
PDRAGINFO APIENTRY DrgAllocDraginfo(ULONG cditem);
BOOL APIENTRY DrgSetDragitem(PDRAGINFO pdinfo, PDRAGITEM pditem, ULONG cbBuffer, ULONG iItem);
BOOL APIENTRY DrgDeleteDraginfoStrHandles(PDRAGINFO pdinfo);

// Dragging. The layer draws no drag images: pdimg and cdimg are taken and
// not used. Returns once the drag is over: NULLHANDLE when nothing took
// it, HWND_DESKTOP when a target took it.
typedef struct _DRAGIMAGE DRAGIMAGE;
typedef DRAGIMAGE* PDRAGIMAGE;
HWND APIENTRY DrgDrag(HWND hwndSource, PDRAGINFO pdinfo, PDRAGIMAGE pdimg, ULONG cdimg, LONG vkTerminate,
                      PVOID pRsvd);

OS2_END_C
