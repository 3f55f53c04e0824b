// Control-program services: exit list, system values, process and module
// information, queues, shared memory, threads and sleeping.
#pragma once

#include "os2/base.h"

OS2_BEGIN_C

// ---- Exit list -------------------------------------------------------------------
#define EXLST_ADD 1
#define EXLST_REMOVE 2
#define EXLST_EXIT 3
typedef void (*PFNEXITLIST)(ULONG ulReason);
// Reasons passed to an exit-list routine.
#define TC_EXIT 0
#define TC_HARDERROR 1
#define TC_TRAP 2
#define TC_KILLPROCESS 3
APIRET APIENTRY DosExitList(ULONG ordercode, PFNEXITLIST pfn);

// ---- System values ---------------------------------------------------------------
#define QSV_MAX_PATH_LENGTH 1
#define QSV_MS_COUNT 14
#define QSV_PAGE_SIZE 10
APIRET APIENTRY DosQuerySysInfo(ULONG iStart, ULONG iLast, PVOID pBuf, ULONG cbBuf);

// ---- Process and thread information ---------------------------------------------
typedef struct _PIB {
  PID pib_ulpid;
  PID pib_ulppid;
  HMODULE pib_hmte;  // the executable's module
  PCHAR pib_pchcmd;
  PCHAR pib_pchenv;
  ULONG pib_flstatus;
  ULONG pib_ultype;
} PIB;
typedef PIB* PPIB;

typedef struct _TIB2 {
  TID tib2_ultid;
  ULONG tib2_ulpri;
} TIB2;

typedef struct _TIB {
  PVOID tib_pexchain;
  PVOID tib_pstack;
  PVOID tib_pstacklimit;
  TIB2* tib_ptib2;
  ULONG tib_version;
  ULONG tib_ordinal;
} TIB;
typedef TIB* PTIB;

APIRET APIENTRY DosGetInfoBlocks(PTIB* pptib, PPIB* pppib);
APIRET APIENTRY DosQueryModuleName(HMODULE hmod, ULONG cbName, PCHAR pch);
APIRET APIENTRY DosQueryModuleHandle(PCSZ pszModname, PHMODULE phmod);
APIRET APIENTRY DosLoadModule(PSZ pszName, ULONG cbName, PCSZ pszModname, PHMODULE phmod);
APIRET APIENTRY DosFreeModule(HMODULE hmod);
APIRET APIENTRY DosQueryProcAddr(HMODULE hmod, ULONG ordinal, PCSZ pszName, PFN* ppfn);

// A module that exports entry points by ordinal names them in a table
// exported under the symbol OS2_ORDINAL_TABLE_SYMBOL, ending with an entry
// of ordinal 0; DosQueryProcAddr with a non-zero ordinal looks the ordinal
// up there and resolves the name it gives:
//   OS2_EXTERN_C const MODORDINAL OS2_ORDINAL_TABLE[] = {{3, "StopHook"}, {4, "StartHook"}, {0, 0}};
typedef struct _MODORDINAL {
  ULONG ordinal;
  PCSZ name;
} MODORDINAL;
#define OS2_ORDINAL_TABLE_SYMBOL "OS2_ORDINAL_TABLE"

#define ERROR_INVALID_FUNCTION 1
#define ERROR_INVALID_DRIVE 15
#define ERROR_BAD_LENGTH 24
#define ERROR_PROC_NOT_FOUND 127
#define ERROR_INVALID_ORDINAL 182
#define ERROR_BAD_EXE_FORMAT 193

// ---- Threads and sleeping --------------------------------------------------------
typedef void (*PFNTHREAD)(ULONG);
#define CREATE_READY 0
#define CREATE_SUSPENDED 1
#define STACK_SPARSE 0
#define STACK_COMMITTED 2
#define DCWW_WAIT 0
#define DCWW_NOWAIT 1
APIRET APIENTRY DosCreateThread(PTID ptid, PFNTHREAD pfn, ULONG param, ULONG flag, ULONG cbStack);
APIRET APIENTRY DosWaitThread(PTID ptid, ULONG option);
APIRET APIENTRY DosSleep(ULONG msec);

#define ERROR_THREAD_NOT_TERMINATED 294
#define ERROR_INVALID_THREADID 309

// ---- Queues ----------------------------------------------------------------------
#define QUE_FIFO 0
#define QUE_LIFO 1
#define QUE_PRIORITY 2
#define QUE_NOCONVERT_ADDRESS 0
#define QUE_CONVERT_ADDRESS 4

typedef struct _REQUESTDATA {
  PID pid;
  ULONG ulData;
} REQUESTDATA;
typedef REQUESTDATA* PREQUESTDATA;

APIRET APIENTRY DosCreateQueue(PHQUEUE phq, ULONG priority, PCSZ pszName);
APIRET APIENTRY DosOpenQueue(PPID ppid, PHQUEUE phq, PCSZ pszName);
APIRET APIENTRY DosWriteQueue(HQUEUE hq, ULONG request, ULONG cbData, PVOID pbData, ULONG priority);
APIRET APIENTRY DosReadQueue(HQUEUE hq, PREQUESTDATA pRequest, PULONG pcbData, PPVOID ppbuf, ULONG element,
                             ULONG wait, PBYTE ppriority, ULONG hsem);
APIRET APIENTRY DosCloseQueue(HQUEUE hq);

// The layer's own, with no OS/2 counterpart: a descriptor that becomes
// readable whenever DosReadQueue on hq, a queue this process created, may
// find an element, so that a reader can wait for its queue and for other
// events (a process ending, a bound) in one poll(). Valid until the queue is
// closed; -1 for a handle that is not such a queue.
int os2_queue_wait_fd(HQUEUE hq);

// The layer's own too: a descriptor that becomes readable when process pid
// ends, for the same poll(); -1 where the kernel offers none. The calling
// thread keeps it for its next ask about the same process and owns it no
// more than a queue's: do not close it. Once the process has ended, forget
// it, so that a later process with the same id is not taken for ended.
int os2_process_end_fd(PID pid);
void os2_forget_process_end_fd(PID pid);

#define ERROR_QUE_DUPLICATE 332
#define ERROR_QUE_NAME_NOT_EXIST 343
#define ERROR_QUE_INVALID_HANDLE 337
#define ERROR_QUE_EMPTY 342
#define ERROR_QUE_NO_MEMORY 333
#define ERROR_QUE_PROC_NOT_OWNED 330
#define ERROR_QUE_INVALID_NAME 335
#define ERROR_QUE_INVALID_PRIORITY 341
#define ERROR_QUE_ELEMENT_NOT_EXIST 344

// ---- Memory ----------------------------------------------------------------------
#define PAG_READ 0x0001
#define PAG_WRITE 0x0002
#define PAG_EXECUTE 0x0004
#define PAG_COMMIT 0x0010
#define OBJ_TILE 0x0040
#define OBJ_GIVEABLE 0x0200
#define OBJ_GETTABLE 0x0100

APIRET APIENTRY DosAllocMem(PPVOID ppb, ULONG cb, ULONG flag);
APIRET APIENTRY DosAllocSharedMem(PPVOID ppb, PCSZ pszName, ULONG cb, ULONG flag);
APIRET APIENTRY DosGiveSharedMem(PVOID pb, PID pid, ULONG flag);
APIRET APIENTRY DosGetSharedMem(PVOID pb, ULONG flag);
APIRET APIENTRY DosFreeMem(PVOID pb);

#define ERROR_INVALID_PROCID 303
#define ERROR_INVALID_ADDRESS 487

OS2_END_C
