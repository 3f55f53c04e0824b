// The whole-configuration operations on QUENVALE.INI: LoadProfile (start-up
// and Reload), SaveProfile (Save). ClearConfig is in corner_config.h. The
// profile is opened at the start of each operation and closed at its end.
#pragma once

#include <os2.h>

// Application and key names of QUENVALE.INI.
#define APP_OPTIONS "Options"
#define KEY_DELAY "Delay"
#define KEY_MARGIN "Margin"
// One byte 01 while the place option is on; no key while it is off.
#define KEY_NOT_OVER_FULLSCREEN "NotOverFullScreen"
#define KEY_EVERY_MONITOR "EveryMonitor"
#define KEY_WINDOWS_FMT "Windows %d"
#define KEY_SUBSTRING_FMT "Substring %d"
#define KEY_OPTIONS_FMT "Options %d"
#define KEY_OBJECTS_FMT "Objects %d"

// 1 when the file opened and every read succeeded; else 0 after a status
// message. Replaces every position entry; Delay and the margin change only
// when the file holds them; each place option is on only when the file
// holds its key; the float lists never change.
ULONG LoadProfile(HAB hab);
// 1 when the file opened and every write, and writing the file back,
// succeeded; else 0 after a status message.
ULONG SaveProfile(HAB hab);
