// What one client function holds while it talks to the agent: the agent's
// main queue (the process's one connection, kept between calls), its reply
// queue and its shared block, released together on every path; and the
// bounded wait for the agent's one reply.
#pragma once

#include "os2.h"

typedef struct _AGENTCALL {
  HQUEUE hqMain;   // the process's connection to the agent's main queue; 0 when none
  HQUEUE hqReply;  // the reply queue, created by this call; 0 when none
  PID pidAgent;    // the shell process, as DosOpenQueue reported it
  PVOID pBlock;    // this process's access to the request block, or NULL
  ULONG msStart;   // WinGetCurrentTime when the call began: its bound counts from here
} AGENTCALL;

// One reply element as the agent posted it.
typedef struct _AGENTREPLY {
  ULONG ulValue;  // the element's length field
  PVOID pData;    // its data address
} AGENTREPLY;

// The calling process's id: asked of the kernel once, and once more after
// a fork.
PID CallerProcessId(void);

// Starts a call: nothing held yet, and its bound counting.
void BeginAgentCall(AGENTCALL* call);

// Deletes the reply queue and frees the block. The main queue stays open
// for the process's next call.
void ReleaseAgentCall(AGENTCALL* call);

// Takes the process's connection to the agent's main queue, opening it
// when there is none; FALSE when no agent serves.
BOOL ConnectAgent(AGENTCALL* call);

// Gives the call's block (if any) to the agent and writes the request. An
// agent that restarted since the connection was made has broken it: then
// the call connects again, once, and gives and writes anew.
BOOL SendAgentRequest(AGENTCALL* call, ULONG ulCode, ULONG ulValue, PVOID pData);

// Reads the reply to call's request: the first whose data address is
// pName (agent_protocol.h says how each reply names its request); replies
// to earlier requests that arrive first are read and dropped. Gives up,
// returning FALSE, when the agent's process ends or ulLimitSeconds have
// passed since the call began.
BOOL AwaitAgentReply(const AGENTCALL* call, PVOID pName, ULONG ulLimitSeconds, AGENTREPLY* reply);

// How long a handle or name request may wait: the agent may be busy with a
// switch request queued ahead (at most AGENT_SWITCH_SECONDS_MAX), but a
// reply this late means it is stuck.
#define AGENT_REPLY_LIMIT 30
