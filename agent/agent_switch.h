// Bringing an object's view to the front, as the switch request asks: the
// view number to look for, then attempts with a pause between them, each
// walking the object's open views and taking the last one of that number.
#pragma once

#include "agent_protocol.h"

// What waits between two attempts; the agent passes DosSleep.
typedef APIRET (*PFNSWITCHPAUSE)(ULONG ulMilliseconds);

// Up to the block's seconds x 10 attempts (at most AGENT_SWITCH_SECONDS_MAX
// x 10), each followed by a pause of 100 ms while it fails. 1 when a view
// came to the front, else 0.
ULONG SwitchToView(const SWITCHTOBLOCK* block, PFNSWITCHPAUSE pfnPause);
