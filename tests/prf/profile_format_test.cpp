// The profile layout: what is stored comes back, and no damaged file is
// taken for a profile or read past its end.
#include <gtest/gtest.h>

#include "os2/prf.h"
#include "prf/profile_format.h"

namespace os2 {
namespace {

ProfileData sample() {
  ProfileData data;
  data.set("Options", "Delay", {0xf4, 0x01, 0, 0});
  data.set("Options", "Margin", {2, 0});
  data.set("Upper Left", "Windows 0", {'E', 'd', 0, 0});
  data.set("Z", "k", Bytes(300, 0xab));
  return data;
}

TEST(ProfileFormat, EncodedProfileDecodesToTheSameData) {
  for (const ProfileData& data : {ProfileData{}, sample()}) {
    auto bytes = encode_profile(data);
    ASSERT_TRUE(bytes.ok());
    auto back = decode_profile(*bytes);
    ASSERT_TRUE(back.ok());
    EXPECT_EQ(*back, data);
  }
}

TEST(ProfileFormat, EmptyFileIsAnEmptyProfile) {
  auto data = decode_profile({});
  ASSERT_TRUE(data.ok());
  EXPECT_TRUE(data->apps().empty());
}

TEST(ProfileFormat, EveryTruncationIsRefused) {
  Bytes bytes = *encode_profile(sample());
  for (size_t size = 1; size < bytes.size(); ++size)
    EXPECT_EQ(decode_profile(std::span(bytes.data(), size)).error(), uint32_t(PRFERR_INVALID_FILE)) << size;
}

// Any single damaged byte either still decodes or is refused; the
// sanitizers catch a read outside the file.
TEST(ProfileFormat, DamagedBytesNeverReadOutsideTheFile) {
  const Bytes good = *encode_profile(sample());
  for (size_t at = 0; at < good.size(); ++at) {
    for (uint8_t value : {uint8_t(0), uint8_t(0xff), uint8_t(good[at] + 1)}) {
      Bytes bad = good;
      bad[at] = value;
      (void)decode_profile(bad);
    }
  }
}

struct Corruption {
  const char* name;
  size_t offset;
  uint32_t value;
};

void put(Bytes& bytes, size_t at, uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes[at + i] = uint8_t(value >> (8 * i));
}

TEST(ProfileFormat, StructuralDamageIsRefused) {
  ProfileData data;
  data.set("A", "k", {1});
  data.set("B", "k", {2});
  // Layout: header 0-15, app "A" at 16 (18 bytes), its key at 34 (15
  // bytes), app "B" at 49, its key at 67.
  const Bytes good = *encode_profile(data);
  ASSERT_EQ(good.size(), 82u);
  const Corruption cases[] = {
      {"bad signature", 0, 0x12345678},
      {"size field disagrees with file", 4, 81},
      {"first application outside file", 8, 4000},
      {"application count too high", 12, 3},
      {"application count too low", 12, 1},
      {"second application loops back to first", 16, 16},
      {"key chain points into the header", 20, 4},
      {"key count of zero", 24, 0},
      {"application name without its zero", 28, 1},
      {"application name larger than file", 28, 0xfffffff0},
      {"key value larger than file", 42, 0xffffffff},
      {"key name overlapping the value", 38, 3},
  };
  for (const auto& c : cases) {
    Bytes bad = good;
    put(bad, c.offset, c.value);
    EXPECT_FALSE(decode_profile(bad).ok()) << c.name;
  }
}

TEST(ProfileFormat, DuplicateNamesAreRefused) {
  ProfileData data;
  data.set("A", "k", {1});
  data.set("B", "k", {2});
  Bytes bad = *encode_profile(data);
  bad[16 + 16] = 'B';  // the first application's name becomes "B" as well
  EXPECT_FALSE(decode_profile(bad).ok());
}

}  // namespace
}  // namespace os2
