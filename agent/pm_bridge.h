// Two PM services the agent uses that the layer may not offer yet: keeping
// the server's message queue out of shutdown, and mapping a running
// program's application handle to its switch-list entry. Each is looked up
// when the module loads; a missing one is skipped (no shutdown to cancel)
// or answers 0 (no switch entry).
#pragma once

#include "os2.h"

void AgentCancelShutdown(HMQ hmq);
HSWITCH AgentSwitchFromApp(HAPP happ);
