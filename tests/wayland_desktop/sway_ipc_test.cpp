// The parts of sway's IPC that need no sway: the JSON reader, the i3
// framing, and the windows read from a tree.
#include <gtest/gtest.h>

#include "desktop/wayland/json_reader.h"
#include "desktop/wayland/sway_ipc.h"

namespace {

using os2::desktop::Rect;
using os2::desktop::wayland::Json;
using os2::desktop::wayland::parse_json;
using os2::desktop::wayland::sway_windows;
namespace wire = os2::desktop::wayland::sway_wire;

TEST(SwayJson, ReadsWhatSwaySendsAndRejectsWhatIsNotJson) {
  auto v = parse_json(R"( {"id": 94, "name": "a \"b\"\n\u00e9\u20ac\/", "nodes": [], "f": true, "n": null,
                           "r": {"x": -3, "y": 1.5e1}} )");
  ASSERT_TRUE(v);
  EXPECT_EQ(v->integer("id"), 94);
  EXPECT_EQ(v->string("name"), "a \"b\"\n\xC3\xA9\xE2\x82\xAC/");
  EXPECT_TRUE(v->flag("f"));
  // "n" is null, and null reads as false, the same as a flag that is off.
  EXPECT_FALSE(v->flag("n"));
  EXPECT_EQ(v->field("nodes")->kind, Json::Kind::kArray);
  EXPECT_EQ(v->field("r")->integer("x"), -3);
  // An exponent is accepted where an integer is asked for: 1.5e1 is 15.
  EXPECT_EQ(v->field("r")->integer("y"), 15);
  // An absent key gives 0, so a caller cannot tell it from a real zero; field() is the way to look
  // at the value itself.
  EXPECT_EQ(v->integer("missing"), 0);
  EXPECT_EQ(v->string("id"), "");  // a number is no string

  for (const char* bad : {"", "{", R"({"a" 1})", "[1,]", R"("open)", "tru", "{} {}", R"("\u12")", "[1 2]"})
    EXPECT_FALSE(parse_json(bad)) << bad;
}

TEST(SwayWire, FramesAreTakenWholeAndABrokenStreamIsSaid) {
  // Two frames back to back, the first with an empty payload, so a header alone must already count
  // as a whole message.
  std::string stream = wire::frame(wire::kGetTree, "") + wire::frame(wire::kEventBit | 3, R"({"change":"new"})");
  std::string buffer;
  bool broken = false;
  // Byte by byte: nothing until a frame is whole.
  std::vector<std::pair<uint32_t, std::string>> got;
  for (char c : stream) {
    // take() removes what it returns from the buffer; the inner loop drains it after each byte,
    // and a frame cut short must give nothing without setting broken.
    buffer.push_back(c);
    while (auto m = wire::take(buffer, &broken)) got.push_back(*m);
    ASSERT_FALSE(broken);
  }
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[0], (std::pair<uint32_t, std::string>{wire::kGetTree, ""}));
  EXPECT_EQ(got[1].first, wire::kEventBit | 3);
  EXPECT_EQ(got[1].second, R"({"change":"new"})");
  EXPECT_TRUE(buffer.empty());

  // The sixth byte of the magic is wrong. The eight zero bytes fill the length and type, so the
  // header is complete and only the magic can be the reason for refusal.
  buffer = "i3-ipX" + std::string(8, '\0');
  EXPECT_FALSE(wire::take(buffer, &broken));
  EXPECT_TRUE(broken);
  buffer = wire::frame(0, "");
  uint32_t huge = wire::kMaxPayload + 1;
  // The length follows the six bytes of magic, hence offset 6. One byte over kMaxPayload is
  // refused from the header, with no payload in the buffer.
  buffer.replace(6, 4, reinterpret_cast<const char*>(&huge), 4);
  EXPECT_FALSE(wire::take(buffer, &broken));
  EXPECT_TRUE(broken);
}

TEST(SwayTree, ViewsWithPlacesTiledBeforeFloatingAndTheScratchpad) {
  // Workspace 5 writes floating_nodes before nodes, so the expected order 9, 7, 8 cannot come from
  // the order of the text. Container 6 has no pid and gives no view of its own.
  auto tree = parse_json(R"({"id": 1, "type": "root", "nodes": [
    {"id": 2, "type": "output", "name": "__i3", "nodes": [
      {"id": 3, "type": "workspace", "name": "__i3_scratch", "nodes": [], "floating_nodes": [
        {"id": 9, "type": "floating_con", "pid": 40, "name": "Hidden", "app_id": "h", "visible": false,
         "scratchpad_state": "fresh", "rect": {"x": 5, "y": 6, "width": 7, "height": 8}}]}]},
    {"id": 4, "type": "output", "name": "HEADLESS-1", "nodes": [
      {"id": 5, "type": "workspace", "name": "1", "floating_nodes": [
         {"id": 8, "type": "floating_con", "pid": 42, "name": "Float", "app_id": "f", "visible": true,
          "focused": true, "scratchpad_state": "none", "fullscreen_mode": 0,
          "rect": {"x": 100, "y": 50, "width": 300, "height": 200}}],
       "nodes": [
         {"id": 6, "type": "con", "layout": "splith", "nodes": [
           {"id": 7, "type": "con", "pid": 41, "name": "Tiled", "app_id": "t", "visible": true,
            "scratchpad_state": null, "fullscreen_mode": 1,
            "rect": {"x": 0, "y": 0, "width": 1280, "height": 800}}]}]}]}]})");
  ASSERT_TRUE(tree);
  auto views = sway_windows(*tree);
  ASSERT_EQ(views.size(), 3u);
  EXPECT_EQ(views[0].con_id, 9);
  EXPECT_TRUE(views[0].scratchpad);
  EXPECT_FALSE(views[0].visible);
  EXPECT_EQ(views[1].con_id, 7);
  EXPECT_EQ(views[1].pid, 41u);
  EXPECT_EQ(views[1].title, "Tiled");
  EXPECT_TRUE(views[1].fullscreen);
  // A null scratchpad_state counts as not in the scratchpad, where "fresh" on window 9 counts as
  // in it.
  EXPECT_FALSE(views[1].scratchpad);
  EXPECT_EQ(views[2].con_id, 8);  // floating, above the tiled
  EXPECT_EQ(views[2].place, (Rect{100, 50, 300, 200}));
  EXPECT_TRUE(views[2].focused);
  EXPECT_EQ(views[2].app_id, "f");
}

}  // namespace
