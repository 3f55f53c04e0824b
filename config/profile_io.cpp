// LoadProfile and SaveProfile: one pass over the 2048 position keys, kind by
// kind, position by position, TriggerState 0 to 63, then Delay and Margin.
#include "profile_io.h"

#include <stdio.h>

#include "corner_config.h"
#include "multi_string.h"
#include "profile_path.h"
#include "profile_values.h"
#include "status_line.h"

enum EntryKind { KIND_TITLES, KIND_SUBSTRINGS, KIND_OPTIONS, KIND_OBJECTS, KIND_COUNT };

static const PCSZ KeyFormats[KIND_COUNT] = {KEY_WINDOWS_FMT, KEY_SUBSTRING_FMT, KEY_OPTIONS_FMT, KEY_OBJECTS_FMT};

static void MakeKey(PSZ key, ULONG cb, EntryKind kind, ULONG state) {
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
  snprintf(key, cb, KeyFormats[kind], (int)state);
#pragma GCC diagnostic pop
}

static ULONG SaveEntry(HINI hini, PCSZ app, PCSZ key, POSITIONTABLES* p, EntryKind kind, ULONG state) {
  switch (kind) {
    case KIND_TITLES: return WriteMultiString(hini, app, key, &p->titles[state]);
    case KIND_SUBSTRINGS: return WriteMultiString(hini, app, key, &p->substrings[state]);
    case KIND_OPTIONS: return WriteOptionsByte(hini, app, key, p->options[state]);
    default: return WriteHandleArray(hini, app, key, &p->objects[state]);
  }
}

// A list value is not validated by whoever wrote the file; one that lacks
// its terminating empty string gets the missing zero bytes, so that no
// reader of the list runs past its end.
static ULONG LoadList(HINI hini, PCSZ app, PCSZ key, PCONFIGBLOCK list) {
  ULONG failed = ReadBlock(hini, app, key, list);
  if (!MultiStringTerminate(list)) failed = 1;
  return failed;
}

static ULONG LoadEntry(HINI hini, PCSZ app, PCSZ key, POSITIONTABLES* p, EntryKind kind, ULONG state) {
  switch (kind) {
    case KIND_TITLES: return LoadList(hini, app, key, &p->titles[state]);
    case KIND_SUBSTRINGS: return LoadList(hini, app, key, &p->substrings[state]);
    case KIND_OPTIONS: return ReadOptionsByte(hini, app, key, &p->options[state]);
    // An "Objects %d" value keeps bytes beyond a multiple of 4: they go back
    // to the file on Save and are ignored when objects are opened.
    default: return ReadBlock(hini, app, key, &p->objects[state]);
  }
}

typedef ULONG (*ENTRYFN)(HINI, PCSZ, PCSZ, POSITIONTABLES*, EntryKind, ULONG);

static ULONG ForEachEntry(HINI hini, ENTRYFN fn) {
  ULONG failures = 0;
  CHAR key[32];
  for (int kind = 0; kind < KIND_COUNT; kind++)
    for (ULONG pos = 0; pos < POSITION_COUNT; pos++)
      for (ULONG state = 0; state < TRIGGER_STATE_COUNT; state++) {
        MakeKey(key, sizeof(key), (EntryKind)kind, state);
        failures += fn(hini, PositionNames[pos], key, &CornerConfig.positions[pos], (EntryKind)kind, state);
      }
  return failures;
}

// The place options, each a key of its own so that a file written before
// they existed (or by a user who never turned one on) holds none of them.
static const struct {
  PCSZ key;
  ULONG bit;
} PlaceOptionKeys[] = {{KEY_NOT_OVER_FULLSCREEN, PO_NOT_OVER_FULLSCREEN}, {KEY_EVERY_MONITOR, PO_EVERY_MONITOR}};

static ULONG SavePlaceOptions(HINI hini) {
  if (CornerConfig.PlaceOptions == NULL) return 0;
  ULONG failures = 0;
  for (const auto& option : PlaceOptionKeys)
    failures += WriteOptionsByte(hini, APP_OPTIONS, option.key, (*CornerConfig.PlaceOptions & option.bit) ? 1 : 0);
  return failures;
}

// One word store: the hook reads the options meanwhile.
static void LoadPlaceOptions(HINI hini) {
  if (CornerConfig.PlaceOptions == NULL) return;
  ULONG options = 0;
  for (const auto& option : PlaceOptionKeys) {
    BYTE on = 0;
    ReadOptionsByte(hini, APP_OPTIONS, option.key, &on);
    if (on) options |= option.bit;
  }
  *CornerConfig.PlaceOptions = options;
}

ULONG SaveProfile(HAB hab) {
  HINI hini = PrfOpenProfile(hab, ProfilePath);
  if (hini == NULLHANDLE) {
    StatusMessage("%d. Error opening INI file", NULL);
    return 0;
  }
  ULONG failures = ForEachEntry(hini, SaveEntry);
  if (!PrfWriteProfileData(hini, APP_OPTIONS, KEY_DELAY, &CornerConfig.Delay, sizeof(LONG))) failures++;
  if (CornerConfig.CornerMargin == NULL ||
      !PrfWriteProfileData(hini, APP_OPTIONS, KEY_MARGIN, CornerConfig.CornerMargin, sizeof(SHORT)))
    failures++;
  failures += SavePlaceOptions(hini);
  // Writing back happens at close: a save that never reached the disk is a
  // failed save.
  if (!PrfCloseProfile(hini)) failures++;
  if (failures > 0) {
    StatusMessage("%d. Error saving INI file", NULL);
    return 0;
  }
  return 1;
}

ULONG LoadProfile(HAB hab) {
  HINI hini = PrfOpenProfile(hab, ProfilePath);
  if (hini == NULLHANDLE) {
    StatusMessage("%d. Error opening INI file.", NULL);
    return 0;
  }
  ULONG failures = ForEachEntry(hini, LoadEntry);
  ReadExactValue(hini, APP_OPTIONS, KEY_DELAY, &CornerConfig.Delay, sizeof(LONG));
  if (CornerConfig.CornerMargin != NULL)
    ReadExactValue(hini, APP_OPTIONS, KEY_MARGIN, CornerConfig.CornerMargin, sizeof(SHORT));
  LoadPlaceOptions(hini);
  PrfCloseProfile(hini);
  if (failures > 0) {
    StatusMessage("%d. Error loading INI file.", NULL);
    return 0;
  }
  return 1;
}
