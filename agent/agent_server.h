// The agent's server thread: it owns the main queue of the request protocol
// inside the shell host and serves requests one at a time, in arrival order.
#pragma once

#include "agent_request_check.h"

// Thread procedure, started by WPSAgentRyx's class initialisation. Ends at
// once when PM cannot be set up or the main queue exists already (another
// agent serves); otherwise never returns.
void AgentServer(ULONG ulParam);

// Serving one checked request each.
void ServeSwitchRequest(const AGENTREQUEST* request);
void ServeHandleRequest(const AGENTREQUEST* request);
void ServeNameRequest(const AGENTREQUEST* request);
