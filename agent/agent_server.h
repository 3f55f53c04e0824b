// The agent's server thread: it owns the main queue of the request protocol
// inside the shell host and serves requests in arrival order, one at a
// time; a switch request's attempts run in rounds between the requests
// that come after it.
#pragma once

#include "agent_request_check.h"

// Thread procedure, started by WPSAgentRyx's class initialisation. Ends at
// once when PM cannot be set up or the main queue exists already (another
// agent serves); otherwise never returns.
void AgentServer(ULONG ulParam);

// Serving one checked request each. A switch request is started, and
// answered by a later round once a view came to the front or its tries
// ran out (at once when it gets none).
void StartSwitchRequest(const AGENTREQUEST* request, PID client);
void ServeHandleRequest(const AGENTREQUEST* request);
void ServeNameRequest(const AGENTREQUEST* request);

// One attempt of every switch request in progress; those that are over are
// answered.
void RunSwitchRound();
BOOL SwitchRequestsPending();
// Posts a switch request's answer and lets go of its block.
void AnswerSwitchRequest(PVOID block, PVOID replyData, ULONG result);
