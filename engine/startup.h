// QUENVALE's life: start-up, message loop and shutdown, split so that tests
// can start the program, pump its queue themselves and shut it down.
#pragma once

#include <os2.h>

// Position geometry in QUENVALE.INI.
#define APP_POSITION "Position"
#define KEY_STATE "state"
#define KEY_X "x"
#define KEY_Y "y"
#define DEFAULT_X 30
#define DEFAULT_Y 30

// Start-up steps 1 to 12. FALSE when the main window was not created; the
// caller then goes on with QuenvaleStop.
BOOL QuenvaleStart(void);
// The message loop, until WM_QUIT.
void QuenvaleRun(void);
// Shutdown: releases the hook, saves the geometry, destroys the window, the
// queue and the anchor block.
void QuenvaleStop(void);

// Writes the frame's geometry to the profile. FALSE when the profile did
// not open, the position query failed or the file was not written back.
BOOL SaveGeometry(void);

// The exit-list routine: releases the hook whenever the process ends.
void APIENTRY QuenvaleExitList(ULONG reason);
