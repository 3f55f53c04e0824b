/*
 * Turns a user's actions into input on the memory desktop `md`, then pumps the queue, so that a
 * test sees the settled result when a helper returns. Watched pages share one subclass procedure,
 * which looks up each window's former procedure in a file-level map and notes each UM_REFRESH in
 * order of arrival.
 */
#include "frame_fixture.h"

#include <map>

namespace frame_test {
namespace {

std::map<HWND, PFNWP> g_watched;
std::vector<HWND> g_refreshed;

MRESULT EXPENTRY RefreshWatcher(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  if (msg == UM_REFRESH) g_refreshed.push_back(hwnd);
  return g_watched.at(hwnd)(hwnd, msg, mp1, mp2);
}

}  // namespace

std::vector<HWND> Children(HWND parent) {
  std::vector<HWND> out;
  for (HWND child = WinQueryWindow(parent, QW_TOP); child != NULLHANDLE; child = WinQueryWindow(child, QW_NEXT))
    out.push_back(child);
  return out;
}

void FrameTest::TearDown() {
  // Runs before the map is cleared: a message reaching a watched window during the teardown needs
  // its entry, and at() throws without one.
  EngineTest::TearDown();
  g_watched.clear();
  g_refreshed.clear();
}

void FrameTest::StartActive() {
  Start();
  WinSetActiveWindow(HWND_DESKTOP, FrameWindow);
  Pump();
  md->clear_log();
}

void FrameTest::Type(uint32_t character, uint32_t modifiers) {
  md->type_key(character, 0, modifiers);
  Pump();
}

void FrameTest::Press(uint32_t virtual_key, uint32_t modifiers) {
  md->type_key(0, virtual_key, modifiers);
  Pump();
}

void FrameTest::ClickAt(HWND hwnd, LONG x, LONG y) {
  POINTL at = {x, y};
  WinMapWindowPoints(hwnd, HWND_DESKTOP, &at, 1);
  // Separate clicks, as a user makes them: two on one place are not a double click.
  md->advance_clock(WinQuerySysValue(HWND_DESKTOP, SV_DBLCLKTIME) + 1);
  md->move_pointer(at.x, at.y);
  md->press_button(os2::desktop::kButton1);
  md->release_button(os2::desktop::kButton1);
  Pump();
}

void FrameTest::Click(HWND hwnd) {
  SWP swp;
  WinQueryWindowPos(hwnd, &swp);
  ClickAt(hwnd, swp.cx / 2, swp.cy / 2);
}

void FrameTest::WatchRefresh(HWND page) {
  ASSERT_NE(page, NULLHANDLE);
  // Watch a window only once per test. A second call would store RefreshWatcher as its own former
  // procedure, and the next message would recurse without end.
  g_watched[page] = WinSubclassWindow(page, RefreshWatcher);
}

std::vector<HWND> FrameTest::TakeRefreshed() {
  std::vector<HWND> out;
  out.swap(g_refreshed);
  return out;
}

}  // namespace frame_test
