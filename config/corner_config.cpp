// The configuration's storage and the rules for replacing its blocks.
#include "corner_config.h"

#include <stdlib.h>
#include <string.h>

// One global holds the configuration; the lookups return pointers into it, and the block functions
// manage the heap memory its lists own. The empty braces start each block as NULL with size 0, so
// FreeBlock and ClearConfig work before anything is stored.
CORNERCONFIG CornerConfig = {{}, {}, DEFAULT_DELAY, NULL};

POSITIONTABLES* PositionTables(ULONG id) {
  LONG index = PositionIndex(id);
  return index < 0 ? NULL : &CornerConfig.positions[index];
}

FLOATLIST* FloatList(ULONG id) {
  if (id == FloatTopId) return &CornerConfig.floats[0];
  if (id == FloatBottomId) return &CornerConfig.floats[1];
  return NULL;
}

void FreeBlock(PCONFIGBLOCK block) {
  free(block->data);
  block->data = NULL;
  block->size = 0;
}

// The old data is freed before the copy is made, so bytes must not point into the same block.
BOOL StoreBlock(PCONFIGBLOCK block, const void* bytes, ULONG cb) {
  FreeBlock(block);
  if (cb == 0) return TRUE;
  PBYTE copy = (PBYTE)malloc(cb);
  if (copy == NULL) return FALSE;
  memcpy(copy, bytes, cb);
  block->data = copy;
  block->size = cb;
  return TRUE;
}

ULONG ObjectCount(const CONFIGBLOCK* block) {
  // Integer division drops a partial handle: 10 bytes count as 2.
  return block->data == NULL ? 0 : block->size / sizeof(HOBJECT);
}

ULONG ClearConfig(void) {
  // Kind by kind over all positions, as every whole-configuration pass goes.
  for (POSITIONTABLES& p : CornerConfig.positions)
    for (CONFIGBLOCK& b : p.titles) FreeBlock(&b);
  for (POSITIONTABLES& p : CornerConfig.positions)
    for (CONFIGBLOCK& b : p.substrings) FreeBlock(&b);
  // Options are plain bytes inside the table, so they are zeroed rather than freed.
  for (POSITIONTABLES& p : CornerConfig.positions) memset(p.options, 0, sizeof(p.options));
  for (POSITIONTABLES& p : CornerConfig.positions)
    for (CONFIGBLOCK& b : p.objects) FreeBlock(&b);
  return 1;
}
