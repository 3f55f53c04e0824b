// The agent's server thread: it owns the main queue of the request protocol
// inside the shell host and serves requests one at a time, in arrival order.
#pragma once

#include "os2.h"

// Thread procedure, started by WPSAgentRyx's class initialisation. Ends at
// once when PM cannot be set up or the main queue exists already (another
// agent serves); otherwise never returns.
void AgentServer(ULONG ulParam);

// Serving one request each; the element's length field and data address.
void ServeSwitchRequest(PVOID pData);
void ServeHandleRequest(ULONG ulRecord, PVOID pData);
void ServeNameRequest(ULONG hobject, PVOID pData);
