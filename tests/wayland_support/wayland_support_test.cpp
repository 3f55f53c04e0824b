// The Wayland test support itself: sway's tree is read right, the
// private sway starts with the virtual devices on its seat, and the
// private KWin with fake input on its.
#include <gtest/gtest.h>
#include <wayland-client.h>

#include <cstring>

#include "kwin_fixture.h"
#include "wayland_fixture.h"

namespace {

using wayland_test::parse_sway_views;

TEST(SwayTree, FindsViewsInNodesAndFloatingNodes) {
  // Only the innermost node is a window: root and HEADLESS-1 have ids and names too but must not
  // be counted. Keys the test does not check, such as marks and percent, have to be passed over.
  const std::string tree = R"({"id": 1, "name": "root", "rect": {"x": 0, "y": 0, "width": 1280, "height": 800},
    "nodes": [{"id": 4, "name": "HEADLESS-1", "nodes": [], "floating_nodes": [
      {"id": 9, "name": "Caf\u00e9 \"quoted\"", "app_id": "demo", "pid": 321, "focused": true, "visible": true,
       "rect": {"x": 490, "y": 300, "width": 300, "height": 200}, "marks": [], "percent": 0.5, "urgent": false}]}],
    "floating_nodes": []})";
  auto views = parse_sway_views(tree);
  ASSERT_TRUE(views);
  ASSERT_EQ(views->size(), 1u);
  const auto& v = (*views)[0];
  EXPECT_EQ(v.con_id, 9);
  EXPECT_EQ(v.title, "Caf\xC3\xA9 \"quoted\"");  // \u escapes become UTF-8
  EXPECT_EQ(v.app_id, "demo");
  EXPECT_EQ(v.pid, 321);
  EXPECT_TRUE(v.focused);
  EXPECT_TRUE(v.visible);
  EXPECT_EQ(v.x, 490);
  EXPECT_EQ(v.width, 300);
  EXPECT_EQ(v.height, 200);
  // In turn: no input, an unclosed object, a mismatched bracket, and text after a complete object.
  // Each must give no result, which differs from the empty list of a tree without windows.
  for (const char* bad : {"", "{", R"({"nodes": [}])", R"({"a": 1} extra)"}) EXPECT_FALSE(parse_sway_views(bad)) << bad;
}

class SwaySelfTest : public wayland_test::WaylandTest {};

TEST_F(SwaySelfTest, StartsWithAVirtualPointerAndKeyboardOnItsSeat) {
  ASSERT_TRUE(sway().message("-t get_version"));
  auto seats = sway().message("-t get_seats -r");
  ASSERT_TRUE(seats);
  // Pointer (1) and keyboard (2).
  EXPECT_NE(seats->find("\"capabilities\": 3"), std::string::npos) << *seats;
  auto views = wayland_test::sway_views(sway());
  ASSERT_TRUE(views);
  EXPECT_TRUE(views->empty());
}

class KwinSelfTest : public wayland_test::KwinTest {};

// The capabilities a client sees on the compositor's seat.
uint32_t seat_capabilities(const std::string& display) {
  struct Seen {
    wl_seat* seat = nullptr;
    uint32_t capabilities = 0;
  } seen;
  // Static because libwayland keeps the pointer to a listener, not a copy.
  static const wl_seat_listener seat_listener = {
      [](void* data, wl_seat*, uint32_t caps) { static_cast<Seen*>(data)->capabilities = caps; },
      [](void*, wl_seat*, const char*) {}};
  static const wl_registry_listener registry_listener = {
      [](void* data, wl_registry* r, uint32_t name, const char* interface, uint32_t) {
        auto* s = static_cast<Seen*>(data);
        // Only the first seat announced is bound, so a later one cannot overwrite its
        // capabilities.
        if (std::strcmp(interface, wl_seat_interface.name) != 0 || s->seat) return;
        s->seat = static_cast<wl_seat*>(wl_registry_bind(r, name, &wl_seat_interface, 2));
        wl_seat_add_listener(s->seat, &seat_listener, s);
      },
      [](void*, wl_registry*, uint32_t) {}};
  wl_display* d = wl_display_connect(display.c_str());
  if (!d) return 0;
  wl_registry* registry = wl_display_get_registry(d);
  wl_registry_add_listener(registry, &registry_listener, &seen);
  // The first roundtrip announces the globals and binds the seat; the capabilities event answers
  // that bind, so it needs the second. With just one, the result could still be 0.
  wl_display_roundtrip(d);
  wl_display_roundtrip(d);
  if (seen.seat) wl_seat_destroy(seen.seat);
  wl_registry_destroy(registry);
  wl_display_disconnect(d);
  return seen.capabilities;
}

TEST_F(KwinSelfTest, StartsWithFakeInputOnItsSeat) {
  // The mask ignores other bits: a seat that also has touch (4) reports 7, and 7 & 3 is still 3. A
  // failed connection gives 0 and fails here.
  EXPECT_EQ(seat_capabilities(kwin().wayland_display()) & (WL_SEAT_CAPABILITY_POINTER | WL_SEAT_CAPABILITY_KEYBOARD),
            WL_SEAT_CAPABILITY_POINTER | WL_SEAT_CAPABILITY_KEYBOARD);
}

}  // namespace
