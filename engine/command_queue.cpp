// QUENVALE's command queue (places_command.h) and the thread that reads
// it. The PM thread must never block on the queue, so a thread of its own
// waits there and posts each command to the client window, where it is
// done in message order like everything else.
#include <os2.h>

#include "places_command.h"
#include "suspend.h"

static HQUEUE CommandQueue;
static TID ReaderThread;
static HWND CommandClient;

// Ends when the queue is closed (StopCommandQueue).
static void ReadCommands(ULONG) {
  for (;;) {
    REQUESTDATA request;
    ULONG cb = 0;
    PVOID data = NULL;
    BYTE priority = 0;
    if (DosReadQueue(CommandQueue, &request, &cb, &data, 0, DCWW_WAIT, &priority, 0) != NO_ERROR) return;
    WinPostMsg(CommandClient, UM_PLACES_COMMAND, MPFROMLONG(request.ulData), MPFROMLONG(request.pid));
  }
}

BOOL StartCommandQueue(HWND client) {
  if (CommandQueue != NULLHANDLE) return TRUE;
  if (DosCreateQueue(&CommandQueue, QUE_FIFO, PLACES_COMMAND_QUEUE) != NO_ERROR) {
    CommandQueue = NULLHANDLE;
    return FALSE;
  }
  CommandClient = client;
  if (DosCreateThread(&ReaderThread, ReadCommands, 0, CREATE_READY, 65536) != NO_ERROR) {
    DosCloseQueue(CommandQueue);
    CommandQueue = NULLHANDLE;
    return FALSE;
  }
  return TRUE;
}

void StopCommandQueue(void) {
  if (CommandQueue == NULLHANDLE) return;
  DosCloseQueue(CommandQueue);  // wakes the reader, whose next read fails
  DosWaitThread(&ReaderThread, DCWW_WAIT);
  CommandQueue = NULLHANDLE;
  CommandClient = NULLHANDLE;
}
