// Identifiers of the configuration: the eight screen positions (CornerId,
// also the delay timer id and the selector button id), the two float lists,
// the suspend timer, and the bits of TriggerState and WindowOptions.
// Everything that walks the whole configuration follows PositionIds' order.
#pragma once

#include <os2.h>

// Screen positions. 202 is deliberately no position (the selector grid's
// empty centre).
#define CORNER_UPPER_LEFT 200
#define CORNER_LOWER_LEFT 201
#define CORNER_UPPER_RIGHT 203
#define CORNER_LOWER_RIGHT 204
#define CORNER_TOP_EDGE 205
#define CORNER_BOTTOM_EDGE 206
#define CORNER_LEFT_EDGE 207
#define CORNER_RIGHT_EDGE 208

#define FloatTopId 209
#define FloatBottomId 210
#define SUSPEND_TIMER_ID 211

#define POSITION_COUNT 8
#define TRIGGER_STATE_COUNT 64

// TriggerState bits: what is held when the pointer reaches a position.
#define TS_BUTTON1 0x01
#define TS_BUTTON2 0x02
#define TS_BUTTON3 0x04
#define TS_ALT 0x08
#define TS_CTRL 0x10
#define TS_SHIFT 0x20
#define TS_MASK 0x3F

// WindowOptions bits.
#define WO_TO_POINTER 0x01
#define WO_MINIMIZE_ON_LEAVE 0x02
#define WO_PUSH_BACK_ON_LEAVE 0x04

// Place options: bits of the word the hook shares (QueryPlaceOptions), kept
// as keys of the "Options" application.
#define PO_NOT_OVER_FULLSCREEN 0x01  // no place acts on a monitor the active window fills full screen
#define PO_EVERY_MONITOR 0x02        // each monitor has its own eight places
// More monitors than anyone connects; any past these have no places.
#define MAX_MONITORS 16

// Position order: ascending CornerId.
extern const ULONG PositionIds[POSITION_COUNT];
// Profile application names, in position order.
extern const char* const PositionNames[POSITION_COUNT];

// Index 0..7 of a position id in position order, or -1 for anything that is
// not a position (202, the float ids, timers).
LONG PositionIndex(ULONG id);
