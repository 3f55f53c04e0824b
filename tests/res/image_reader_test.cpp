// A damaged image or resource is refused, never read past its end.
#include <gtest/gtest.h>

#include "compile_fixture.h"
#include "res/accel_codec.h"
#include "res/dialog_codec.h"
#include "res/help_table_codec.h"
#include "res/image_writer.h"
#include "res/menu_codec.h"
#include "res/pointer_codec.h"

namespace os2::res::test {
namespace {

// These tests build resource images in memory, or compile the shared test script into one, and
// check what ImageReader and the decoders accept. Each starts from data known to be good, then
// cuts or overwrites bytes and expects a refusal. The reader is responsible for the header and the
// entry directory, and the decoders for the bytes inside one entry.
TEST(ImageReader, RefusesDamagedImages) {
  ImageWriter writer;
  ASSERT_TRUE(writer.add(ResourceType::Menu, 5, {1, 2, 3}));
  // Type and id together are the key: a second Menu 5 is refused although its data differs.
  EXPECT_FALSE(writer.add(ResourceType::Menu, 5, {}));
  std::vector<uint8_t> good = writer.build();
  // The undamaged image must open, or the refusals below would prove nothing.
  ASSERT_TRUE(ImageReader::open(good).ok());

  struct Damage {
    const char* name;
    size_t offset;
    uint8_t value;
    const char* message;
  };
  const Damage damages[] = {
      {"magic", 0, 'X', "not a resource image"},
      {"version", 4, 9, "resource image of an unknown version"},
      {"entry count", 8, 200, "resource image is truncated"},
      {"total size", 13, 0x10, "resource image is truncated"},
      {"data offset", 26, 0x10, "resource image entry lies outside the image"},
  };
  for (const Damage& d : damages) {
    SCOPED_TRACE(d.name);
    // A fresh copy for each row keeps one row's damage out of the next.
    std::vector<uint8_t> bad = good;
    bad[d.offset] = d.value;
    auto reader = ImageReader::open(bad);
    ASSERT_FALSE(reader.ok());
    EXPECT_EQ(reader.error(), d.message);
  }
  EXPECT_FALSE(ImageReader::open(std::span(good).first(10)).ok());
}

TEST(ImageReader, FindsByTypeAndId) {
  ImageWriter writer;
  writer.add(ResourceType::Dialog, 110, {0xaa});
  writer.add(ResourceType::Dialog, 100, {0xbb, 0xcc});
  writer.add(ResourceType::Menu, 100, {});
  std::vector<uint8_t> image = writer.build();
  auto reader = ImageReader::open(image);
  ASSERT_TRUE(reader.ok());
  EXPECT_EQ(reader->find(ResourceType::Dialog, 100)->size(), 2u);
  EXPECT_EQ((*reader->find(ResourceType::Dialog, 110))[0], 0xaa);
  // An empty resource is found with no bytes, which differs from the nullopt of a missing one.
  EXPECT_TRUE(reader->find(ResourceType::Menu, 100)->empty());
  EXPECT_FALSE(reader->find(ResourceType::Menu, 110).has_value());
  EXPECT_FALSE(reader->find(ResourceType::AccelTable, 100).has_value());
}

// Every shortened copy of each compiled resource must be refused.
TEST(ImageReader, TruncatedResourcesAreRefused) {
  std::vector<uint8_t> image = compile_test_script();
  auto reader = ImageReader::open(image);
  ASSERT_TRUE(reader.ok());
  // With no entries the loop below would pass without testing anything.
  ASSERT_FALSE(reader->entries().empty());
  for (const auto& entry : reader->entries()) {
    auto decodes = [&](std::span<const uint8_t> data) {
      // A type without a case falls through to false and so fails the full-length check.
      switch (static_cast<ResourceType>(entry.type)) {
        case ResourceType::Dialog: return decode_dialog(data).ok();
        case ResourceType::Menu: return decode_menu(data).ok();
        case ResourceType::AccelTable: return decode_accel_table(data).ok();
        case ResourceType::HelpTable: return decode_help_table(data).ok();
        case ResourceType::HelpSubtable: return decode_help_subtable(data).ok();
        case ResourceType::Pointer: return decode_pointer(data).ok();
      }
      return false;
    };
    SCOPED_TRACE("type " + std::to_string(entry.type) + " id " + std::to_string(entry.id));
    EXPECT_TRUE(decodes(entry.data));
    // The lengths stop one short of the whole: 3 bytes of data are tried at 0, 1 and 2.
    for (size_t length = 0; length < entry.data.size(); ++length) EXPECT_FALSE(decodes(entry.data.first(length)));
  }
}

TEST(ImageReader, HugeCountsInDamagedDataAreRefused) {
  // A pixmap that claims 65535 x 65535 pixels, and a dialog claiming 65535
  // children, must fail without trying to allocate for them.
  std::vector<uint8_t> pointer{0xff, 0xff, 0xff, 0xff, 0, 0, 0, 0};
  EXPECT_FALSE(decode_pointer(pointer).ok());
  std::vector<uint8_t> dialog = encode_dialog({});
  // The child count of an empty dialog is its last two bytes, so 0xff in both makes it 65535 with
  // no children following.
  dialog[dialog.size() - 2] = 0xff;
  dialog[dialog.size() - 1] = 0xff;
  EXPECT_FALSE(decode_dialog(dialog).ok());
}

}  // namespace
}  // namespace os2::res::test
