// ProgramDirectory and ProfilePath: where QUENVALE.INI lives. Built once at
// start, before anything else, and kept until the process ends.
#pragma once

#include <os2.h>

#define PROFILE_NAME "QUENVALE.INI"

// Fully qualified directory of the executable without a trailing backslash,
// or NULL when it cannot be determined.
extern PSZ ProgramDirectory;
// ProgramDirectory\QUENVALE.INI, or the bare QUENVALE.INI without a
// directory (then resolved against the current directory at each open).
extern PSZ ProfilePath;

void BuildProgramDirectory(void);
void BuildProfilePath(void);
