// SwitchListBuffer and the matching walk over it.
#include "switch_list.h"

#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#include <vector>

#include "multi_string.h"

PSWBLOCK SwitchListBuffer;
ULONG SwitchListBufferSize;

LONG QuerySwitchListBuffer(HAB hab) {
  ULONG n = WinQuerySwitchList(hab, NULL, 0);
  ULONG need = n * sizeof(SWENTRY) + sizeof(ULONG);
  if (SwitchListBuffer == NULL || SwitchListBufferSize < need) {
    free(SwitchListBuffer);
    SwitchListBufferSize = 0;
    SwitchListBuffer = (PSWBLOCK)malloc(2 * need);
    if (SwitchListBuffer == NULL) return -1;
    SwitchListBufferSize = 2 * need;
  }
  ULONG count = WinQuerySwitchList(hab, SwitchListBuffer, need);
  // Programs that appeared between the two queries do not fit; the layer
  // stops at the length given, and so does the walk.
  ULONG fits = (need - sizeof(ULONG)) / sizeof(SWENTRY);
  return (LONG)(count < fits ? count : fits);
}

// One string of a list, with a mask of the byte values it holds so that a
// substring can be rejected before it is searched for.
typedef struct _LISTITEM {
  PCSZ text;
  size_t length;
  uint64_t bytes;
} LISTITEM;

static uint64_t ByteMask(PCSZ text, size_t length) {
  uint64_t mask = 0;
  for (size_t i = 0; i < length; i++) mask |= (uint64_t)1 << ((BYTE)text[i] & 63);
  return mask;
}

static void SplitList(const CONFIGBLOCK* list, std::vector<LISTITEM>& items) {
  items.clear();
  MSCURSOR cursor;
  MultiStringBegin(&cursor, list);
  for (PCSZ s = MultiStringCurrent(&cursor); *s; MultiStringAdvance(&cursor), s = MultiStringCurrent(&cursor)) {
    size_t length = strlen(s);
    items.push_back(LISTITEM{s, length, ByteMask(s, length)});
  }
}

static BOOL StepMatches(const LISTITEM* title, const LISTITEM* sub, PCSZ text, size_t length, uint64_t bytes) {
  if (title && title->length == length && memcmp(title->text, text, length) == 0) return TRUE;
  if (sub == NULL || (sub->bytes & ~bytes) != 0) return FALSE;
  return memmem(text, length, sub->text, sub->length) != NULL;
}

BOOL ForEachMatch(LONG count, const CONFIGBLOCK* titles, const CONFIGBLOCK* substrings, MATCHFN fn,
                  PVOID context) {
  // One PM thread: the split lists are kept between calls to save allocations.
  static std::vector<LISTITEM> titleItems, subItems;
  SplitList(titles, titleItems);
  SplitList(substrings, subItems);
  size_t steps = titleItems.size() > subItems.size() ? titleItems.size() : subItems.size();
  if (steps == 0) return TRUE;
  for (LONG i = 0; i < count; i++) {
    PSWENTRY entry = &SwitchListBuffer->aswentry[i];
    PCSZ text = entry->swctl.szSwtitle;
    size_t length = strnlen(text, sizeof(entry->swctl.szSwtitle));
    uint64_t bytes = ByteMask(text, length);
    for (size_t k = 0; k < steps; k++) {
      const LISTITEM* title = k < titleItems.size() ? &titleItems[k] : NULL;
      const LISTITEM* sub = k < subItems.size() ? &subItems[k] : NULL;
      if (StepMatches(title, sub, text, length, bytes) && !fn(entry, context)) return FALSE;
    }
  }
  return TRUE;
}
