// Presentation-space handles of windows: WinGetPS/WinReleasePS and
// WinBeginPaint/WinEndPaint. Each space holds a Canvas made by the current
// factory (see paint.h); releasing it tells the Desktop which rectangle of
// the surface was painted.
#include <algorithm>
#include <mutex>

#include "core/handle_table.h"
#include "core/handle_tags.h"
#include "pm/messages.h"
#include "pm/paint.h"
#include "pm/window_manager.h"
#include "pm/window_tree.h"

namespace os2::pm {

namespace {

// Opens and closes presentation spaces. Opening resolves the window's surface, origin and clip,
// asks the current factory for a canvas, falls back to one that draws nothing, and files the space
// under a handle. Drawing calls find the space by that handle and note the painted area in it;
// closing removes the handle and may report a rectangle to the desktop. WinBeginPaint also
// validates the window, and its spaces close only through WinEndPaint.
class NullCanvas final : public Canvas {
 public:
  void fill_rect(const RECTL&, LONG) override {}
  void draw_text(LONG, LONG, std::string_view, LONG, LONG) override {}
};

struct PsState {
  std::mutex mutex;
  CanvasFactory factory;
  HandleTable<PresentationSpace> spaces{handle_tag::presentation_space};
};

// Allocated on first use and never destroyed, so set_canvas_factory works even when another file's
// static initializer calls it.
PsState& state() {
  static PsState* const s = new PsState();
  return *s;
}

CanvasTarget target_for(HWND hwnd, const RECTL& clip) {
  std::lock_guard guard(wm().lock());
  CanvasTarget t;
  t.hwnd = hwnd;
  t.clip = clip;
  HWND top = wm().top_level_of(hwnd);
  if (WindowPtr tw = wm().find_ours(top)) {
    t.surface = tw->desktop_id;
    POINTL in_desktop = window_origin_on_desktop(hwnd);
    // A child at (130, 250) on the desktop, in a top-level window at (100, 200), gets origin (30,
    // 50).
    t.origin = {in_desktop.x - tw->x, in_desktop.y - tw->y};
  }
  return t;
}

RECTL whole_window(HWND hwnd) {
  RECTL r{};
  WinQueryWindowRect(hwnd, &r);
  return r;
}

HPS open_space(HWND hwnd, const RECTL& clip, bool from_begin_paint) {
  auto ps = std::make_shared<PresentationSpace>();
  ps->target = target_for(hwnd, clip);
  ps->from_begin_paint = from_begin_paint;
  CanvasFactory factory;
  {
    // Copied out so that the factory runs without this mutex, which is not recursive.
    std::lock_guard lock(state().mutex);
    factory = state().factory;
  }
  if (factory) ps->canvas = factory(ps->target);
  // WinFillRect and WinDrawText use the canvas without a null check.
  if (!ps->canvas) ps->canvas = std::make_unique<NullCanvas>();
  ps->hps = state().spaces.add(ps);
  return ps->hps;
}

// Closes a space; a paint space reports its whole update rectangle, any
// other space what it drew.
bool close_space(HPS hps, bool from_begin_paint) {
  auto ps = state().spaces.get(hps);
  if (!ps || ps->from_begin_paint != from_begin_paint) return fail(PMERR_INVALID_HPS, false);
  state().spaces.remove(hps);
  const RECTL& area = from_begin_paint ? ps->target.clip : ps->painted;
  bool report = from_begin_paint || ps->drew;
  if (report && ps->target.surface && area.xRight > area.xLeft && area.yTop > area.yBottom) {
    const POINTL& o = ps->target.origin;
    // Edges become position and size: area {10, 20, 50, 40} at origin (30, 50) is reported at (40,
    // 70), 40 wide and 20 high.
    desktop::desktop().surface_painted(
        ps->target.surface, {area.xLeft + o.x, area.yBottom + o.y, area.xRight - area.xLeft, area.yTop - area.yBottom});
  }
  return true;
}

}  // namespace

void set_canvas_factory(CanvasFactory factory) {
  std::lock_guard lock(state().mutex);
  state().factory = std::move(factory);
}

std::shared_ptr<PresentationSpace> find_presentation_space(HPS hps) { return state().spaces.get(hps); }

}  // namespace os2::pm

extern "C" {

HPS APIENTRY WinGetPS(HWND hwnd) {
  using namespace os2::pm;
  if (hwnd != HWND_DESKTOP && !wm().find_ours(hwnd)) return fail(PMERR_INVALID_HWND, HPS{0});
  return open_space(hwnd, whole_window(hwnd), false);
}

BOOL APIENTRY WinReleasePS(HPS hps) { return os2::pm::close_space(hps, false); }

HPS APIENTRY WinBeginPaint(HWND hwnd, HPS, PRECTL prclPaint) {
  using namespace os2::pm;
  WindowPtr w = wm().find_ours(hwnd);
  if (!w) return fail(PMERR_INVALID_HWND, HPS{0});
  RECTL update;
  {
    std::lock_guard guard(wm().lock());
    update = w->invalid ? w->invalid_rect : RECTL{0, 0, w->cx, w->cy};
  }
  // Must follow the copy above, since it clears invalid_rect. Validating here and not in
  // WinEndPaint lets an area invalidated during painting stay pending.
  validate_window(hwnd);
  if (prclPaint) *prclPaint = update;
  return open_space(hwnd, update, true);
}

BOOL APIENTRY WinEndPaint(HPS hps) { return os2::pm::close_space(hps, true); }

}  // extern "C"
