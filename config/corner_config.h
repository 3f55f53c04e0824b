// CornerConfig: the one in-memory configuration. For every position four
// tables of 64 entries indexed by TriggerState (titles, substrings, options,
// objects), the two float lists, Delay, and the pointer to the hook's corner
// margin. Only the PM thread touches it; lists are replaced whole, never
// edited in place.
#pragma once

#include <os2.h>

#include "corner_ids.h"

// A heap block that knows its exact length. data == NULL means absent.
// TitleList and SubstringList hold a multi-string, ObjectList an array of
// HOBJECT (count = size / 4).
typedef struct _CONFIGBLOCK {
  PBYTE data;
  ULONG size;
} CONFIGBLOCK;
typedef CONFIGBLOCK* PCONFIGBLOCK;

typedef struct _POSITIONTABLES {
  CONFIGBLOCK titles[TRIGGER_STATE_COUNT];      // TitleList per TriggerState
  CONFIGBLOCK substrings[TRIGGER_STATE_COUNT];  // SubstringList per TriggerState
  BYTE options[TRIGGER_STATE_COUNT];            // WindowOptions per TriggerState
  CONFIGBLOCK objects[TRIGGER_STATE_COUNT];     // ObjectList per TriggerState
} POSITIONTABLES;

typedef struct _FLOATLIST {
  CONFIGBLOCK titles;
  CONFIGBLOCK substrings;
  BYTE options;  // shown by the page, always 0, read by nobody
} FLOATLIST;

typedef struct _CORNERCONFIG {
  POSITIONTABLES positions[POSITION_COUNT];  // in position order
  FLOATLIST floats[2];                       // FloatTopId, then FloatBottomId
  LONG Delay;                                // milliseconds before a position acts
  PSHORT CornerMargin;                       // the hook's shared variable (StartHook)
  PULONG PlaceOptions;                       // the hook's PO_* word (QueryPlaceOptions)
} CORNERCONFIG;

#define DEFAULT_DELAY 300

extern CORNERCONFIG CornerConfig;

// Tables of a position id, or NULL when the id is no position.
POSITIONTABLES* PositionTables(ULONG id);
// Float list of FloatTopId or FloatBottomId, else NULL.
FLOATLIST* FloatList(ULONG id);

// Block ownership: FreeBlock leaves the block absent; StoreBlock frees the
// old block and stores a copy of bytes (cb 0 leaves it absent). FALSE when
// the copy cannot be allocated (the block is then absent).
void FreeBlock(PCONFIGBLOCK block);
BOOL StoreBlock(PCONFIGBLOCK block, const void* bytes, ULONG cb);

// Number of handles in an ObjectList block (extra bytes are ignored).
ULONG ObjectCount(const CONFIGBLOCK* block);

// ClearConfig: every position entry emptied; Delay, the margin and the float
// lists untouched. Returns 1.
ULONG ClearConfig(void);
