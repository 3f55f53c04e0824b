// What the notebook frame's files share among themselves and with the
// Options and About pages; the rest of the program uses notebook.h.
#pragma once

#include <os2.h>

#include "engine_state.h"
#include "notebook.h"

// The client's notebook (id ID_NOTEBOOK).
HWND FrameNotebook(HWND client);
// BKM_TURNTOPAGE to the page of PageTable[page].
void TurnToPage(HWND client, int page);
