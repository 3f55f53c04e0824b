// Bringing an object's view to the front, as the switch request asks: the
// view number to look for, then attempts with a pause between them, each
// walking the object's open views and taking the last one of that number.
// The agent runs the attempts of its switch requests in rounds between its
// other requests (SwitchJobStart, SwitchJobAttempt); SwitchToView makes
// them one after another.
#pragma once

#include "agent_protocol.h"

// What waits between two attempts; the agent passes DosSleep.
typedef APIRET (*PFNSWITCHPAUSE)(ULONG ulMilliseconds);

// The pause after each failed attempt.
#define SWITCH_PAUSE_MS 100

// One switch request between its attempts. The object is looked up by its
// handle for each attempt: it may go while the request waits.
typedef struct _SWITCHJOB {
  HOBJECT hobject;
  ULONG view;       // the view number looked for
  LONG triesLeft;
} SWITCHJOB;

// Sets up the attempts the block asks for; FALSE when it gets none (the
// handle names nothing, or its seconds give no attempt): its answer is 0.
BOOL SwitchJobStart(const SWITCHTOBLOCK* block, SWITCHJOB* job);
// One attempt, counted; TRUE when a view came to the front. A job with no
// tries left is over, with the answer 0.
BOOL SwitchJobAttempt(SWITCHJOB* job);

// Up to the block's seconds x 10 attempts (at most AGENT_SWITCH_SECONDS_MAX
// x 10), each followed by a pause of 100 ms while it fails. 1 when a view
// came to the front, else 0.
ULONG SwitchToView(const SWITCHTOBLOCK* block, PFNSWITCHPAUSE pfnPause);
