// See damage_list.h.
#include "desktop/damage_list.h"

#include <algorithm>

namespace os2::desktop {

namespace {

// Keeps painted rectangles so that none listed contains another: a covered newcomer is dropped, a
// covering one replaces what it covers, and overflow merges all.
bool inside(const Rect& inner, const Rect& outer) {
  return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.cx <= outer.x + outer.cx &&
         inner.y + inner.cy <= outer.y + outer.cy;
}

// For example, {0,0,10,10} and {20,5,10,10} give {0,0,30,15}, gap included.
Rect bounding(const Rect& a, const Rect& b) {
  int32_t left = std::min(a.x, b.x), top = std::min(a.y, b.y);
  int32_t right = std::max(a.x + a.cx, b.x + b.cx), bottom = std::max(a.y + a.cy, b.y + b.cy);
  return {left, top, right - left, bottom - top};
}

}  // namespace

void DamageList::add(const Rect& r) {
  if (r.cx <= 0 || r.cy <= 0) return;
  for (const Rect& listed : m_rects)
    if (inside(r, listed)) return;
  // An equal rectangle has already returned above, so only smaller ones go.
  std::erase_if(m_rects, [&](const Rect& listed) { return inside(listed, r); });
  m_rects.push_back(r);
  // Eight stay separate; a ninth collapses the list to one.
  if (m_rects.size() <= kMostRects) return;
  Rect all = m_rects.front();
  for (const Rect& listed : m_rects) all = bounding(all, listed);
  m_rects.assign(1, all);
}

}  // namespace os2::desktop
