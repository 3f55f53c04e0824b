// The corners on a private headless sway with two outputs: QUENHOOK, with
// a recorder window standing in for QUENVALE's client, hears the pointer
// at every place of both outputs through the pointer sensors and sees it
// go when it leaves; buttons pressed there change the state; a click on
// the top edge outside the places reaches another client's panel there;
// a process without an input hook makes no sensors; resting at a place
// makes no wake-ups. The sensors' geometry is checked on its own first.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <thread>
#include <vector>

#include "corner_ids.h"
#include "desktop/desktop.h"
#include "desktop/wayland/sensor_places.h"
#include "edge_panel.h"
#include "hook_interface.h"
#include "pm/test_support.h"
#include "wake_ups.h"
#include "wayland_fixture.h"

namespace {

using namespace std::chrono_literals;
using os2::desktop::Rect;
using os2::desktop::wayland::kSensorMarginBound;
using os2::desktop::wayland::sensor_places;
using os2::desktop::wayland::SensorPlace;

// ---- Geometry ----------------------------------------------------------------

TEST(SensorPlaces, OneOutputHasItsEightPlacesSizedForTheBound) {
  constexpr int32_t b = 3;
  std::vector<SensorPlace> expected = {
      {0, {0, 0, 4, 4}, 4, 4},      {0, {96, 0, 4, 4}, 95, 4},   {0, {0, 46, 4, 4}, 4, 45},
      {0, {96, 46, 4, 4}, 95, 45},  {0, {47, 0, 7, 1}, 50, 1},   {0, {47, 49, 7, 1}, 50, 48},
      {0, {0, 21, 1, 7}, 1, 24},    {0, {99, 21, 1, 7}, 98, 24},
  };
  EXPECT_EQ(sensor_places({{0, 0, 100, 50}}, b), expected);
}

TEST(SensorPlaces, SharedEdgesHaveNoneAndTheScreensPlacesAreClippedToOutputs) {
  constexpr int32_t b = 2;
  // Two outputs side by side: the edge between them has no places of its
  // own; the screen's top and bottom midpoints (x 100) straddle it.
  auto places = sensor_places({{0, 0, 100, 60}, {100, 0, 100, 60}}, b);
  std::vector<Rect> on_first, on_second;
  for (const SensorPlace& p : places) (p.output == 0 ? on_first : on_second).push_back(p.area);
  EXPECT_EQ(on_first, (std::vector<Rect>{{0, 0, 3, 3},
                                          {0, 57, 3, 3},
                                          {48, 0, 5, 1},
                                          {48, 59, 5, 1},
                                          {0, 27, 1, 5},
                                          {98, 0, 2, 1},
                                          {98, 59, 2, 1}}));
  EXPECT_EQ(on_second, (std::vector<Rect>{{197, 0, 3, 3},
                                           {197, 57, 3, 3},
                                           {148, 0, 5, 1},
                                           {148, 59, 5, 1},
                                           {199, 27, 1, 5},
                                           {100, 0, 3, 1},
                                           {100, 59, 3, 1}}));
}

// ---- On sway -------------------------------------------------------------------

std::string Describe(const std::vector<Rect>& rects) {
  std::string out;
  for (const Rect& r : rects)
    out += "{" + std::to_string(r.x) + "," + std::to_string(r.y) + " " + std::to_string(r.cx) + "x" +
           std::to_string(r.cy) + "} ";
  return out;
}

struct Posted {
  ULONG id, event, state;
  bool operator==(const Posted&) const = default;
};
std::ostream& operator<<(std::ostream& out, const Posted& p) {
  return out << "{" << p.id << ", " << p.event << ", " << p.state << "}";
}
Posted Reach(ULONG id, ULONG state = 0) { return {id, CORNER_REACH, state}; }
Posted Leave(ULONG id) { return {id, CORNER_LEAVE, 0}; }

std::vector<Posted> g_posted;

MRESULT EXPENTRY RecorderProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  if (msg == UM_CORNER_EVENT) g_posted.push_back({SHORT1FROMMP(mp1), SHORT2FROMMP(mp1), LONGFROMMP(mp2)});
  return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

// The layout: the fixture's output and a second one below and to the
// right of it, touching only at a corner, so no edge is shared.
constexpr Rect kFirst = {0, 0, 1280, 800}, kSecond = {1280, 800, 800, 600};
constexpr int32_t kLayoutHeight = 1400;

class SensorsOnSway : public wayland_test::WaylandTest {
 protected:
  void SetUp() override {
    WaylandTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    static bool second_output = false;
    if (!second_output) {
      ASSERT_TRUE(sway().message("create_output"));
      ASSERT_TRUE(sway().message("output HEADLESS-2 pos 1280 800 res 800x600"));
      second_output = true;
    }
    setenv("OS2_DESKTOP", "wayland", 1);
    ASSERT_STREQ(os2::desktop::desktop().backend_name(), "wayland");
    hab = WinInitialize(0);
    hmq = WinCreateMsgQueue(hab, 0);
    std::vector<Rect> monitors = {{kFirst.x, kLayoutHeight - kFirst.y - kFirst.cy, kFirst.cx, kFirst.cy},
                                  {kSecond.x, kLayoutHeight - kSecond.y - kSecond.cy, kSecond.cx, kSecond.cy}};
    // A case may have added a third output, away from the first two.
    ASSERT_TRUE(PumpUntil([&] {
      auto now = os2::desktop::desktop().monitors();
      return now.size() >= 2 && std::equal(monitors.begin(), monitors.end(), now.begin());
    })) << Describe(os2::desktop::desktop().monitors());
    WinRegisterClass(hab, "SensorRecorder", RecorderProc, 0, 0);
    client = WinCreateWindow(HWND_OBJECT, "SensorRecorder", "", 0, 0, 0, 0, 0, NULLHANDLE, HWND_TOP, 1, NULL, NULL);
    ASSERT_NE(client, NULLHANDLE);
    MoveTo(640, 400);
  }
  void TearDown() override {
    StopHook();
    if (client) WinDestroyWindow(client);
    if (hmq) WinDestroyMsgQueue(hmq);
    if (hab) WinTerminate(hab);
    g_posted.clear();
  }

  void Hook() {
    PLEAVEWATCHENTRY leave;
    PSHORT margin;
    PHWND top, bottom;
    PULONG suspend;
    ASSERT_TRUE(StartHook(client, &leave, &margin, &top, &bottom, &suspend));
    *margin = kSensorMarginBound;
    *QueryPlaceOptions() = PO_EVERY_MONITOR;
    os2::pm::test::pump_until_idle(hab);
  }
  bool PumpUntil(const std::function<bool()>& done) {
    auto deadline = std::chrono::steady_clock::now() + 10s;
    while (true) {
      os2::pm::test::pump_until_idle(hab);
      if (done()) return true;
      if (std::chrono::steady_clock::now() > deadline) return false;
      std::this_thread::sleep_for(2ms);
    }
  }
  // The pointer to a pixel of the layout (its centre: sway computes in
  // floats), once sway has done it.
  void MoveTo(int32_t x, int32_t y) {
    ASSERT_TRUE(sway().message("seat seat0 cursor set " + std::to_string(x) + ".5 " + std::to_string(y) + ".5"));
  }
  void Button(bool down) {
    ASSERT_TRUE(sway().message(std::string("seat seat0 cursor ") + (down ? "press" : "release") + " button1"));
  }
  // What the hook posted, once it posted `count` events (and a little more
  // time for any it should not have).
  std::vector<Posted> Take(size_t count) {
    PumpUntil([&] { return g_posted.size() >= count; });
    std::this_thread::sleep_for(20ms);
    os2::pm::test::pump_until_idle(hab);
    auto out = g_posted;
    g_posted.clear();
    return out;
  }

  bool PanelClicked(int32_t x);

  HAB hab = 0;
  HMQ hmq = 0;
  HWND client = 0;
};

struct AtPlace {
  ULONG id;
  int32_t x, y;  // layout pixel, relative to the output
};

// Each place's own pixel and the far end the bound's margin reaches.
std::vector<AtPlace> PointsOf(const Rect& o) {
  constexpr int32_t m = kSensorMarginBound;
  int32_t r = o.cx - 1, b = o.cy - 1, mx = o.cx / 2, my = o.cy - 1 - o.cy / 2;
  return {{200, 0, 0},      {200, m, m},                             // top left
          {203, r, 0},      {203, r - m, m},                         // top right
          {201, 0, b},      {201, m, b - m},                         // bottom left
          {204, r, b},      {204, r - m, b - m},                     // bottom right
          {205, mx, 0},     {205, mx - m, 0},    {205, mx + m, 0},   // top
          {206, mx - m, b}, {206, mx + m, b},                        // bottom
          {207, 0, my},     {207, 0, my - m},    {207, 0, my + m},   // left
          {208, r, my - m}, {208, r, my + m}};                       // right
}

TEST_F(SensorsOnSway, EveryPlaceOfBothOutputsIsReachedAndLeft) {
  Hook();
  for (const Rect& o : {kFirst, kSecond})
    for (const AtPlace& p : PointsOf(o)) {
      SCOPED_TRACE("output at " + std::to_string(o.x) + "," + std::to_string(o.y) + ", place " +
                   std::to_string(p.id) + " at " + std::to_string(p.x) + "," + std::to_string(p.y));
      MoveTo(o.x + p.x, o.y + p.y);
      EXPECT_EQ(Take(1), std::vector<Posted>{Reach(p.id)});
      // Over no surface of ours the pointer is unseen: leaving the sensor
      // is what tells the hook, so a pending delay ends.
      MoveTo(640, 400);
      EXPECT_EQ(Take(1), std::vector<Posted>{Leave(p.id)});
    }
}

TEST_F(SensorsOnSway, ButtonsPressedAtAPlaceChangeTheState) {
  Hook();
  MoveTo(kSecond.x + kSecond.cx - 1, kSecond.y + kSecond.cy - 1);
  EXPECT_EQ(Take(1), std::vector<Posted>{Reach(204)});
  Button(true);
  EXPECT_EQ(Take(1), std::vector<Posted>{Reach(204, 0x01)});
  Button(false);
  EXPECT_EQ(Take(1), std::vector<Posted>{Reach(204, 0)});
}

// Whether a click at a pixel of the first output's top edge reached the
// panel there (opened by the first case that asks, as each suite has one
// compositor and the process one desktop).
bool SensorsOnSway::PanelClicked(int32_t x) {
  static std::unique_ptr<wayland_sensors_test::EdgePanel> panel;
  std::string error;
  if (!panel) panel = wayland_sensors_test::EdgePanel::open(sway().wayland_display(), &error);
  EXPECT_TRUE(panel) << error;
  if (!panel) return false;
  int before = panel->presses();
  MoveTo(x, 0);
  Button(true);
  Button(false);
  MoveTo(640, 400);
  return panel->presses() > before;
}

TEST_F(SensorsOnSway, ClickOnTheEdgeOutsideThePlacesReachesTheProgramThere) {
  Hook();
  EXPECT_TRUE(PanelClicked(300));
  EXPECT_TRUE(PanelClicked(640 - kSensorMarginBound - 1));
  EXPECT_EQ(Take(0), std::vector<Posted>{});
  EXPECT_FALSE(PanelClicked(640));
  EXPECT_EQ(Take(4), (std::vector<Posted>{Reach(205), Reach(205, 0x01), Reach(205), Leave(205)}));
}

TEST_F(SensorsOnSway, OnlyAProcessWithAnInputHookHasSensors) {
  EXPECT_TRUE(PanelClicked(640));
  Hook();
  EXPECT_FALSE(PanelClicked(640));
  StopHook();
  os2::pm::test::pump_until_idle(hab);
  EXPECT_TRUE(PanelClicked(640));
}

TEST_F(SensorsOnSway, RestingAtAPlaceMakesNoWakeUps) {
  Hook();
  MoveTo(0, 0);
  ASSERT_EQ(Take(1), std::vector<Posted>{Reach(200)});
  os2::pm::test::pump_until_idle(hab);
  uint64_t before = x11_test::context_switches(getpid(), gettid(), x11_test::Switches::kWakeUps);
  std::this_thread::sleep_for(2s);
  EXPECT_EQ(x11_test::context_switches(getpid(), gettid(), x11_test::Switches::kWakeUps), before);
}

}  // namespace

namespace {

// An output that comes while the hook runs gets its sensors, and the
// others still serve. (sway keeps an output's global when it is disabled,
// so going is not tried here.) The third output lies in the layout's empty
// top right, touching no other, so the screen and the other cases' places
// stay as they were.
TEST_F(SensorsOnSway, AnOutputThatComesGetsSensors) {
  Hook();
  ASSERT_TRUE(sway().message("create_output"));
  ASSERT_TRUE(sway().message("output HEADLESS-3 pos 1380 0 res 640x480"));
  // Its sensors are made once the desktop hears of it: tried until then.
  bool reached = PumpUntil([&] {
    if (!g_posted.empty()) return true;
    MoveTo(1380 + 640 - 1, 0);
    return false;
  });
  ASSERT_TRUE(reached);
  EXPECT_EQ(Take(1), std::vector<Posted>{Reach(203)});
  MoveTo(640, 400);
  EXPECT_EQ(Take(1), std::vector<Posted>{Leave(203)});
  // The others were kept as they were.
  MoveTo(0, 0);
  EXPECT_EQ(Take(1), std::vector<Posted>{Reach(200)});
}

}  // namespace
