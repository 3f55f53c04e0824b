// Bounded walking, repair and building of multi-strings.
#include "multi_string.h"

#include <stdlib.h>
#include <string.h>

// Length of the string at offset if its zero lies inside the block, else -1.
static LONG StringLengthAt(const CONFIGBLOCK* block, ULONG offset) {
  if (block->data == NULL || offset >= block->size) return -1;
  const void* zero = memchr(block->data + offset, 0, block->size - offset);
  if (zero == NULL) return -1;
  return (LONG)((const BYTE*)zero - (block->data + offset));
}

void MultiStringBegin(MSCURSOR* cursor, const CONFIGBLOCK* block) {
  cursor->block = block;
  cursor->offset = 0;
}

PCSZ MultiStringCurrent(const MSCURSOR* cursor) {
  if (StringLengthAt(cursor->block, cursor->offset) <= 0) return "";
  return (PCSZ)(cursor->block->data + cursor->offset);
}

void MultiStringAdvance(MSCURSOR* cursor) {
  LONG length = StringLengthAt(cursor->block, cursor->offset);
  if (length <= 0) return;
  cursor->offset += (ULONG)length + 1;
}

BOOL MultiStringHasStrings(const CONFIGBLOCK* block) {
  return block->data != NULL && block->size > 0 && block->data[0] != 0;
}

BOOL MultiStringTerminate(PCONFIGBLOCK block) {
  if (block->data == NULL) return TRUE;
  if (block->size == 0) {
    FreeBlock(block);
    return TRUE;
  }
  ULONG offset = 0;
  for (;;) {
    LONG length = StringLengthAt(block, offset);
    if (length == 0) return TRUE;  // the terminating empty string is there
    if (length < 0) break;
    offset += (ULONG)length + 1;
  }
  // A last string without its zero needs two bytes, a complete last string
  // only the empty string after it.
  ULONG missing = block->data[block->size - 1] == 0 ? 1 : 2;
  PBYTE larger = (PBYTE)realloc(block->data, block->size + missing);
  if (larger == NULL) {
    FreeBlock(block);
    return FALSE;
  }
  memset(larger + block->size, 0, missing);
  block->data = larger;
  block->size += missing;
  return TRUE;
}

BOOL MultiStringStore(PCONFIGBLOCK block, const PCSZ* strings, ULONG count) {
  ULONG size = 1;
  for (ULONG i = 0; i < count; i++)
    if (strings[i][0] != 0) size += (ULONG)strlen(strings[i]) + 1;
  FreeBlock(block);
  PBYTE data = (PBYTE)malloc(size);
  if (data == NULL) return FALSE;
  ULONG at = 0;
  for (ULONG i = 0; i < count; i++) {
    ULONG length = (ULONG)strlen(strings[i]);
    if (length == 0) continue;
    memcpy(data + at, strings[i], length + 1);
    at += length + 1;
  }
  data[at] = 0;
  block->data = data;
  block->size = size;
  return TRUE;
}
