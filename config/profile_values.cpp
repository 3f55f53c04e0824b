// Value routines on an open profile: writing lists, option bytes and handle
// arrays (deleting the key for an empty value), and reading them back.
#include "profile_values.h"

#include <stdlib.h>
#include <string.h>

#include "multi_string.h"

static ULONG KeySize(HINI hini, PCSZ app, PCSZ key) {
  ULONG size = 0;
  if (!PrfQueryProfileSize(hini, app, key, &size)) size = 0;
  return size;
}

// A key that does not exist is left alone and counts as success.
static ULONG DeleteKey(HINI hini, PCSZ app, PCSZ key) {
  if (KeySize(hini, app, key) == 0) return 0;
  return PrfWriteProfileData(hini, app, key, NULL, 0) ? 0 : 1;
}

static ULONG WriteBytes(HINI hini, PCSZ app, PCSZ key, PVOID data, ULONG cb) {
  return PrfWriteProfileData(hini, app, key, data, cb) ? 0 : 1;
}

ULONG WriteMultiString(HINI hini, PCSZ app, PCSZ key, const CONFIGBLOCK* list) {
  if (!MultiStringHasStrings(list)) return DeleteKey(hini, app, key);
  return WriteBytes(hini, app, key, list->data, list->size);
}

ULONG WriteOptionsByte(HINI hini, PCSZ app, PCSZ key, BYTE options) {
  if (options == 0) return DeleteKey(hini, app, key);
  return WriteBytes(hini, app, key, &options, 1);
}

ULONG WriteHandleArray(HINI hini, PCSZ app, PCSZ key, const CONFIGBLOCK* list) {
  if (list->data == NULL) return DeleteKey(hini, app, key);
  return WriteBytes(hini, app, key, list->data, list->size);
}

ULONG ReadBlock(HINI hini, PCSZ app, PCSZ key, PCONFIGBLOCK list) {
  ULONG size = KeySize(hini, app, key);
  FreeBlock(list);
  if (size == 0) return 0;
  PBYTE data = (PBYTE)malloc(size);
  if (data == NULL) return 1;
  ULONG got = size;
  if (!PrfQueryProfileData(hini, app, key, data, &got) || got != size) {
    free(data);
    return 1;
  }
  list->data = data;
  list->size = size;
  return 0;
}

ULONG ReadOptionsByte(HINI hini, PCSZ app, PCSZ key, PBYTE options) {
  *options = 0;
  if (KeySize(hini, app, key) != 1) return 0;
  ULONG got = 1;
  if (!PrfQueryProfileData(hini, app, key, options, &got)) {
    *options = 0;
    return 1;
  }
  return 0;
}

BOOL ReadExactValue(HINI hini, PCSZ app, PCSZ key, PVOID value, ULONG cb) {
  BYTE read[8];  // a failed read must not leave half a value behind
  if (cb > sizeof(read) || KeySize(hini, app, key) != cb) return FALSE;
  ULONG got = cb;
  if (!PrfQueryProfileData(hini, app, key, read, &got) || got != cb) return FALSE;
  memcpy(value, read, cb);
  return TRUE;
}
