// Position tables of the configuration.
#include "corner_ids.h"

// The two arrays run in parallel and must be reordered together, since an index from PositionIndex
// selects from both.
const ULONG PositionIds[POSITION_COUNT] = {CORNER_UPPER_LEFT, CORNER_LOWER_LEFT, CORNER_UPPER_RIGHT,
                                           CORNER_LOWER_RIGHT, CORNER_TOP_EDGE,   CORNER_BOTTOM_EDGE,
                                           CORNER_LEFT_EDGE,  CORNER_RIGHT_EDGE};

const char* const PositionNames[POSITION_COUNT] = {"Upper Left", "Lower Left", "Upper Right", "Lower Right",
                                                   "Up",         "Down",       "Left",        "Right"};

LONG PositionIndex(ULONG id) {
  // Searching copes with the gap at 202: id 203 has index 2, where subtracting 200 would give 3.
  for (LONG i = 0; i < POSITION_COUNT; i++) {
    if (PositionIds[i] == id) return i;
  }
  return -1;
}
