// Suspending the places: while suspended no place acts, whatever the
// pointer does; leave watching and the float lists go on. The state is
// the running program's only: a restart, Save and Reload leave places
// acting, so corners never stay off unnoticed from one session to the
// next. The command queue (places_command.h) lets other programs of the
// user suspend and resume; the Options page has a check box for it.
#pragma once

#include <os2.h>

// Posted to the client window by the command queue's reader thread.
// mp1: the command (PLACES_*); mp2: the requester's process id.
#define UM_PLACES_COMMAND (WM_USER + 4)

extern BOOL PlacesSuspended;

// Suspends (TRUE) or resumes the places: pending delays are dropped, the
// status line says what holds now, and the Options page shows it.
void SuspendPlaces(BOOL suspend);

// UM_PLACES_COMMAND: does the command, then answers the requester.
MRESULT PlacesCommand(MPARAM mp1, MPARAM mp2);

// The command queue and its reader thread, from the creation of the main
// window to shutdown. FALSE when the queue could not be made (another
// QUENVALE of this user holds it); the program runs on without it.
BOOL StartCommandQueue(HWND client);
void StopCommandQueue(void);
