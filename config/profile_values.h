// The five value routines that LoadProfile and SaveProfile are built from,
// each on an open profile, an application and a key. Writers return 1 on
// failure and 0 on success; readers return 1 when a present value fails to
// be read and 0 otherwise.
#pragma once

#include <os2.h>

#include "corner_config.h"

ULONG WriteMultiString(HINI hini, PCSZ app, PCSZ key, const CONFIGBLOCK* list);
ULONG WriteOptionsByte(HINI hini, PCSZ app, PCSZ key, BYTE options);
ULONG WriteHandleArray(HINI hini, PCSZ app, PCSZ key, const CONFIGBLOCK* list);

// Replaces *list with the key's value byte for byte (absent when there is no
// key).
ULONG ReadBlock(HINI hini, PCSZ app, PCSZ key, PCONFIGBLOCK list);
// A value of exactly one byte is read; anything else gives 0.
ULONG ReadOptionsByte(HINI hini, PCSZ app, PCSZ key, PBYTE options);

// Reads a value only when it has exactly cb bytes; otherwise *value keeps
// what it holds. FALSE when the value was not taken.
BOOL ReadExactValue(HINI hini, PCSZ app, PCSZ key, PVOID value, ULONG cb);
