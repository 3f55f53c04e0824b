// Where the places are. Without place options they are the whole screen's
// eight: its corners and the midpoints of its edges. With PO_EVERY_MONITOR
// each monitor has its own eight, except those on an edge the monitor
// shares with a neighbour, where the pointer passes on instead of resting.
// With PO_NOT_OVER_FULLSCREEN no place is found on a monitor that the
// active window fills in full-screen mode.
#include "hook_state.h"

typedef struct _MONITORS {
  RECTL areas[MAX_MONITORS];
  ULONG count;
} MONITORS;

static void QueryMonitors(MONITORS* m) {
  ULONG total = os2_query_monitors(HWND_DESKTOP, m->areas, MAX_MONITORS);
  m->count = total < MAX_MONITORS ? total : MAX_MONITORS;
}

static BOOL Holds(const RECTL* r, LONG x, LONG y) {
  return x >= r->xLeft && x < r->xRight && y >= r->yBottom && y < r->yTop;
}

// The monitor that holds the point, NULL for none.
static const RECTL* MonitorAt(const MONITORS* m, LONG x, LONG y) {
  for (ULONG i = 0; i < m->count; i++)
    if (Holds(&m->areas[i], x, y)) return &m->areas[i];
  return NULL;
}

// Corners win over edge midpoints: within the margin of both edges of a
// corner, or on an edge within the margin of its midpoint.
static ULONG PlaceIn(const RECTL* area, LONG x, LONG y, LONG margin) {
  LONG left = area->xLeft, bottom = area->yBottom;
  LONG right = area->xRight - 1, top = area->yTop - 1;
  BOOL nearLeft = x <= left + margin, nearRight = x >= right - margin;
  BOOL nearBottom = y <= bottom + margin, nearTop = y >= top - margin;
  if (nearLeft && nearTop) return 200;
  if (nearLeft && nearBottom) return 201;
  if (nearRight && nearTop) return 203;
  if (nearRight && nearBottom) return 204;
  LONG dx = x - (left + (right - left + 1) / 2), dy = y - (bottom + (top - bottom + 1) / 2);
  BOOL midX = dx >= -margin && dx <= margin, midY = dy >= -margin && dy <= margin;
  if (y >= top && midX) return 205;
  if (y <= bottom && midX) return 206;
  if (x <= left && midY) return 207;
  if (x >= right && midY) return 208;
  return NO_POSITION;
}

// A place lies on one edge of its monitor (a midpoint) or two (a corner).
// An edge is shared there when the pixel just beyond it, level with the
// place, belongs to another monitor.
static BOOL OnSharedEdge(const MONITORS* m, const RECTL* area, ULONG place) {
  LONG left = area->xLeft, bottom = area->yBottom;
  LONG right = area->xRight - 1, top = area->yTop - 1;
  LONG midX = left + (right - left + 1) / 2, midY = bottom + (top - bottom + 1) / 2;
  POINTL beyond[2];
  ULONG n = 0;
  switch (place) {
    case 200: beyond[n++] = {left - 1, top}; beyond[n++] = {left, top + 1}; break;
    case 201: beyond[n++] = {left - 1, bottom}; beyond[n++] = {left, bottom - 1}; break;
    case 203: beyond[n++] = {right + 1, top}; beyond[n++] = {right, top + 1}; break;
    case 204: beyond[n++] = {right + 1, bottom}; beyond[n++] = {right, bottom - 1}; break;
    case 205: beyond[n++] = {midX, top + 1}; break;
    case 206: beyond[n++] = {midX, bottom - 1}; break;
    case 207: beyond[n++] = {left - 1, midY}; break;
    case 208: beyond[n++] = {right + 1, midY}; break;
  }
  for (ULONG i = 0; i < n; i++)
    if (MonitorAt(m, beyond[i].x, beyond[i].y) != NULL) return TRUE;
  return FALSE;
}

static BOOL Overlap(const RECTL* a, const RECTL* b) {
  return a->xLeft < b->xRight && b->xLeft < a->xRight && a->yBottom < b->yTop && b->yBottom < a->yTop;
}

// The place belongs to the monitor under the pointer (the whole screen when
// none is known there).
static BOOL UnderFullScreen(const MONITORS* m, const RECTL* screen, LONG x, LONG y) {
  RECTL fullscreen;
  if (!os2_query_fullscreen_area(HWND_DESKTOP, &fullscreen)) return FALSE;
  const RECTL* monitor = MonitorAt(m, x, y);
  return Overlap(&fullscreen, monitor != NULL ? monitor : screen);
}

ULONG PlaceAt(LONG x, LONG y, LONG margin, ULONG options) {
  RECTL screen = {0, 0, WinQuerySysValue(HWND_DESKTOP, SV_CXSCREEN), WinQuerySysValue(HWND_DESKTOP, SV_CYSCREEN)};
  if (!(options & (PO_EVERY_MONITOR | PO_NOT_OVER_FULLSCREEN))) return PlaceIn(&screen, x, y, margin);
  MONITORS monitors;
  QueryMonitors(&monitors);
  ULONG place;
  if (options & PO_EVERY_MONITOR) {
    const RECTL* monitor = MonitorAt(&monitors, x, y);
    if (monitor == NULL) return NO_POSITION;
    place = PlaceIn(monitor, x, y, margin);
    if (place != NO_POSITION && OnSharedEdge(&monitors, monitor, place)) return NO_POSITION;
  } else {
    place = PlaceIn(&screen, x, y, margin);
  }
  if (place != NO_POSITION && (options & PO_NOT_OVER_FULLSCREEN) && UnderFullScreen(&monitors, &screen, x, y))
    return NO_POSITION;
  return place;
}
