// Multi-strings (TitleList, SubstringList): zero-terminated strings one after
// the other, ended by an empty string. Readers walk them with a cursor that
// never leaves the block, whatever bytes the block holds.
#pragma once

#include <os2.h>

#include "corner_config.h"

// Cursor over a multi-string block. An absent block, a block whose first
// byte is 0, and the end of the block all read as the terminating empty
// string; a string without its zero inside the block also ends the walk.
typedef struct _MSCURSOR {
  const CONFIGBLOCK* block;
  ULONG offset;
} MSCURSOR;

void MultiStringBegin(MSCURSOR* cursor, const CONFIGBLOCK* block);
// The string under the cursor, or "" at the end.
PCSZ MultiStringCurrent(const MSCURSOR* cursor);
// Moves to the next string; stays at the end once there.
void MultiStringAdvance(MSCURSOR* cursor);

// TRUE when the block holds at least one string.
BOOL MultiStringHasStrings(const CONFIGBLOCK* block);

// Makes a block that came from outside (the profile) safe to walk: when the
// walk would reach the end of the block without meeting the terminating
// empty string, the missing zero bytes are appended. FALSE when the larger
// block cannot be allocated (the block is then left absent).
BOOL MultiStringTerminate(PCONFIGBLOCK block);

// Builds a block from count strings (empty strings are skipped, since a
// multi-string cannot hold one). With no strings the block is one zero byte.
BOOL MultiStringStore(PCONFIGBLOCK block, const PCSZ* strings, ULONG count);
