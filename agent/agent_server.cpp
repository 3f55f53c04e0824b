// AgentServer: start-up and the read loop. What each request does is in
// agent_requests.cpp.
#include "agent_server.h"

#include "agent_protocol.h"
#include "agent_switch.h"

namespace {

BOOL get_block(PVOID block) { return DosGetSharedMem(block, PAG_WRITE) == NO_ERROR; }

void dispatch(PID client, ULONG code, ULONG value, PVOID data) {
  AGENTREQUEST request = CheckAgentRequest(code, value, data, get_block);
  switch (request.kind) {
    case AGENT_REQUEST_SWITCH: StartSwitchRequest(&request, client); break;
    case AGENT_REQUEST_HANDLE: ServeHandleRequest(&request); break;
    case AGENT_REQUEST_NAME: ServeNameRequest(&request); break;
    case AGENT_REQUEST_DROP: break;  // 0 and 4 and above: read and dropped
  }
}

}  // namespace

void AgentServer(ULONG /*ulParam*/) {
  HAB hab = WinInitialize(0);
  if (!hab) return;
  HMQ hmq = WinCreateMsgQueue(hab, 0);
  if (!hmq) {
    WinTerminate(hab);
    return;
  }
  // The thread never reads window messages; keep its queue out of shutdown.
  WinCancelShutdown(hmq, TRUE);
  HQUEUE main_queue = 0;
  if (DosCreateQueue(&main_queue, AGENT_QUEUE_TYPE, AGENT_MAIN_QUEUE) != NO_ERROR) {
    // Another agent serves already (the class was built before).
    WinDestroyMsgQueue(hmq);
    WinTerminate(hab);
    return;
  }
  // The queue and the message queue stay until the shell process ends.
  for (;;) {
    REQUESTDATA request = {};
    ULONG length = 0;
    PVOID data = NULL;
    BYTE priority = 0;
    // While switch requests are in progress, what waits is served first,
    // then one round of attempts, then the pause between attempts.
    ULONG wait = SwitchRequestsPending() ? DCWW_NOWAIT : DCWW_WAIT;
    APIRET rc = DosReadQueue(main_queue, &request, &length, &data, 0, wait, &priority, 0);
    // The queue is deleted only as the shell process ends: nothing is left to serve.
    if (rc == ERROR_QUE_INVALID_HANDLE) return;
    if (rc == NO_ERROR) {
      dispatch(request.pid, request.ulData, length, data);
    } else if (rc == ERROR_QUE_EMPTY) {
      RunSwitchRound();
      if (SwitchRequestsPending()) DosSleep(SWITCH_PAUSE_MS);
    }
    // Any other failure: the element is lost; read the next one.
  }
}
