// The profile layout: what is stored comes back, files of the first layout
// still read, and no damaged file is taken for a profile or read past its
// end.
#include <gtest/gtest.h>

#include "old_layout.h"
#include "os2/prf.h"
#include "prf/checksum.h"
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

// What the old-layout fixture holds.
ProfileData two_apps() {
  ProfileData data;
  data.set("A", "k", {1, 2});
  data.set("B", "k", {3});
  return data;
}

uint32_t get(const Bytes& bytes, size_t at) {
  uint32_t value = 0;
  for (int i = 0; i < 4; ++i) value |= uint32_t(bytes[at + i]) << (8 * i);
  return value;
}

void put(Bytes& bytes, size_t at, uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes[at + i] = uint8_t(value >> (8 * i));
}

// Makes the checksum agree again, so a test reaches the checks behind it.
void reseal(Bytes& bytes) { put(bytes, 8, crc32(std::span<const uint8_t>(bytes).subspan(12))); }

TEST(ProfileFormat, EncodedProfileDecodesToTheSameData) {
  for (const ProfileData& data : {ProfileData{}, sample(), two_apps()}) {
    auto bytes = encode_profile(data);
    ASSERT_TRUE(bytes.ok());
    EXPECT_EQ(get(*bytes, 0), kProfileSignature);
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

TEST(ProfileFormat, OldLayoutIsReadAndEncodedInTheNewOne) {
  auto data = decode_profile(os2_test::old_layout_profile());
  ASSERT_TRUE(data.ok());
  EXPECT_EQ(*data, two_apps());
  Bytes again = *encode_profile(*data);
  EXPECT_EQ(get(again, 0), kProfileSignature);
  EXPECT_EQ(*decode_profile(again), two_apps());
}

TEST(ProfileFormat, EveryTruncationIsRefused) {
  for (const Bytes& bytes : {*encode_profile(sample()), os2_test::old_layout_profile()})
    for (size_t size = 1; size < bytes.size(); ++size)
      EXPECT_EQ(decode_profile(std::span(bytes.data(), size)).error(), uint32_t(PRFERR_INVALID_FILE)) << size;
}

// The checksum catches any one changed byte, in a name or a value as much
// as in the structure.
TEST(ProfileFormat, EveryChangedByteIsRefused) {
  const Bytes good = *encode_profile(sample());
  for (size_t at = 0; at < good.size(); ++at) {
    for (uint8_t value : {uint8_t(0), uint8_t(0xff), uint8_t(good[at] + 1)}) {
      if (value == good[at]) continue;
      Bytes bad = good;
      bad[at] = value;
      EXPECT_FALSE(decode_profile(bad).ok()) << "byte " << at << " = " << int(value);
    }
  }
}

// The old layout has no checksum: any damaged byte either still decodes or
// is refused, and the sanitizers catch a read outside the file.
TEST(ProfileFormat, DamagedOldLayoutNeverReadsOutsideTheFile) {
  const Bytes good = os2_test::old_layout_profile();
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

// Damage with a checksum to match, as a writer with a fault would leave it.
// Layout of two_apps(): header 0-19, application "A" at 20 (18 bytes), its
// key at 38 (16 bytes), application "B" at 54, its key at 72, 87 in all.
TEST(ProfileFormat, StructuralDamageIsRefused) {
  const Bytes good = *encode_profile(two_apps());
  ASSERT_EQ(good.size(), 87u);
  const Corruption cases[] = {
      {"bad signature", 0, 0x12345678},
      {"size field disagrees with file", 4, 86},
      {"first application outside file", 12, 4000},
      {"first application after a gap", 12, 21},
      {"application count too high", 16, 3},
      {"application count too low", 16, 1},
      {"first application loops back to itself", 20, 20},
      {"key chain points into the header", 24, 4},
      {"key count of zero", 28, 0},
      {"application name without its zero", 32, 1},
      {"application name larger than file", 32, 0xfffffff0},
      {"key value larger than file", 46, 0xffffffff},
      {"key name overlapping the value", 42, 3},
      {"value shrunk, leaving a gap before the next record", 46, 1},
      {"value of zero bytes", 46, 0},
      {"second application after a gap", 20, 55},
  };
  for (const auto& c : cases) {
    Bytes bad = good;
    put(bad, c.offset, c.value);
    reseal(bad);
    EXPECT_FALSE(decode_profile(bad).ok()) << c.name;
  }
}

// The old layout has only the structure to go by, so it is held to the
// same strict tiling. Offsets as in old_layout.h.
TEST(ProfileFormat, StructuralDamageOfTheOldLayoutIsRefused) {
  const Corruption cases[] = {
      {"value shrunk, leaving a gap before the next record", 42, 1},
      {"value of zero bytes", 42, 0},
      {"second application after a gap", 16, 51},
      {"first key after a gap", 20, 35},
  };
  for (const auto& c : cases) {
    Bytes bad = os2_test::old_layout_profile();
    put(bad, c.offset, c.value);
    EXPECT_FALSE(decode_profile(bad).ok()) << c.name;
  }
}

TEST(ProfileFormat, DuplicateNamesAreRefused) {
  Bytes bad = *encode_profile(two_apps());
  bad[20 + 16] = 'B';  // the first application's name becomes "B" as well
  reseal(bad);
  EXPECT_FALSE(decode_profile(bad).ok());
}

TEST(ProfileFormat, HeadIsJudgedBeforeTheRest) {
  const Bytes good = *encode_profile(sample());
  EXPECT_TRUE(profile_head_fits(good, good.size()));
  EXPECT_TRUE(profile_head_fits(os2_test::old_layout_profile(), 83));
  EXPECT_FALSE(profile_head_fits(good, good.size() + 1));
  EXPECT_FALSE(profile_head_fits(Bytes(kProfileHeadSize, 0), 1u << 30));
  EXPECT_FALSE(profile_head_fits(std::span(good).first(kProfileHeadSize - 1), good.size()));
}

TEST(ProfileFormat, EmptyValueIsNeverStored) {
  ProfileData data = two_apps();
  data.set("A", "k", {});
  data.apply({"B", std::string("k"), Bytes{}});
  EXPECT_TRUE(data.apps().empty());
  EXPECT_TRUE(decode_profile(*encode_profile(data)).ok());
}

}  // namespace
}  // namespace os2
