// Drag items between processes: what one process writes the other reads
// back unchanged, and bytes that are not exactly one well-formed drag
// (they come from another program) are refused.
#include <gtest/gtest.h>

#include <string>

#include "pm/drag/item_wire.h"

namespace {

using os2::pm::drag::kWireStringMax;
using os2::pm::drag::parse_drag;
using os2::pm::drag::serialize_drag;
using os2::pm::drag::WireDrag;
using os2::pm::drag::WireItem;

WireDrag two_items() {
  return {0xBFFE,
          {{0xFFFFFFFFu, 0x0008, 0x0007, -1, 32767, "Folder", "<DRM_OBJECT,DRF_OBJECT>", "C:\\Desktop\\", "Letters",
            ""},
           {0x10001, 0, 1, 0, 0, "", "", "", "", std::string(kWireStringMax, 'x')}}};
}

TEST(ItemWire, RoundTrips) {
  for (const WireDrag& drag : {two_items(), WireDrag{}}) {
    auto bytes = serialize_drag(drag);
    ASSERT_TRUE(bytes);
    EXPECT_EQ(parse_drag(*bytes), drag);
  }
}

TEST(ItemWire, WriterRefusesWhatTheReaderWould) {
  WireDrag drag = two_items();
  drag.items[1].target += 'x';  // one byte too long
  EXPECT_FALSE(serialize_drag(drag));
  drag = two_items();
  drag.items[0].source = std::string("a\0b", 3);
  EXPECT_FALSE(serialize_drag(drag));
}

TEST(ItemWire, MalformedBytesAreRefused) {
  const std::string good = serialize_drag(two_items()).value();
  auto with_count = [&](uint16_t count) {
    std::string b = good;
    b[10] = static_cast<char>(count & 0xff);
    b[11] = static_cast<char>(count >> 8);
    return b;
  };
  // The first item's type length sits behind its 12 fixed bytes.
  std::string long_string = good;
  long_string[24] = static_cast<char>(0xff);
  long_string[25] = static_cast<char>(0xff);
  std::string nul = good;
  nul[good.find("Folder")] = '\0';
  struct Case {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"empty", ""},
      {"other magic", "OS2DRAG2" + good.substr(8)},
      {"cut in the header", good.substr(0, 11)},
      {"cut in an item", good.substr(0, good.size() / 2)},
      {"a byte short", good.substr(0, good.size() - 1)},
      {"a byte over", good + "x"},
      {"more items than sent", with_count(3)},
      {"fewer items than sent", with_count(1)},
      {"a count no bytes could hold", with_count(0xffff)},
      {"string length beyond the data", long_string},
      {"NUL inside a string", nul},
  };
  for (const Case& c : cases) EXPECT_FALSE(parse_drag(c.bytes)) << c.what;
}

}  // namespace
