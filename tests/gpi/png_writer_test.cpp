// The PNG writer's output decodes: signature, chunks with valid CRCs, and
// the pixel rows after inflating the image data.
#include <gtest/gtest.h>

#include <zlib.h>

#include <fstream>
#include <iterator>
#include <string>

#include "gpi/png_writer.h"

namespace os2::gpi::test {
namespace {

// Encodes a small image as PNG, takes the bytes apart again and compares the pixels with the
// source. The chunk parser checks lengths and CRCs on the way, using big-endian reads and a CRC of
// its own, and the image data is then inflated with zlib. The last test covers writing to disk,
// including the cases that must report an error.
uint32_t read_u32(const std::vector<uint8_t>& b, size_t at) {
  return (uint32_t(b[at]) << 24) | (uint32_t(b[at + 1]) << 16) | (uint32_t(b[at + 2]) << 8) | b[at + 3];
}

// Written out here rather than taken from zlib, so the check does not share
// the writer's code.
uint32_t reference_crc(const uint8_t* data, size_t size) {
  uint32_t crc = 0xffffffffu;
  for (size_t i = 0; i < size; ++i) {
    crc ^= data[i];
    // Handles one bit per round, lowest first. 0u - (crc & 1) is all ones when the low bit is set
    // and zero otherwise, so the polynomial is applied without a branch.
    for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1)));
  }
  return ~crc;
}

struct Chunk {
  std::string type;
  std::vector<uint8_t> data;
};

std::vector<Chunk> parse_chunks(const std::vector<uint8_t>& png) {
  std::vector<Chunk> chunks;
  // Starts behind the 8-byte signature. A chunk takes 12 bytes besides its data: length, type and
  // CRC at 4 each. With 13 data bytes in IHDR, the second chunk starts at 8 + 12 + 13 = 33.
  for (size_t at = 8; at + 12 <= png.size();) {
    const uint32_t length = read_u32(png, at);
    EXPECT_LE(at + 12 + length, png.size());
    Chunk chunk{std::string(png.begin() + at + 4, png.begin() + at + 8),
                std::vector<uint8_t>(png.begin() + at + 8, png.begin() + at + 8 + length)};
    // The CRC covers the type and the data but not the length field, hence the start at at + 4 and
    // the size 4 + length.
    EXPECT_EQ(read_u32(png, at + 8 + length), reference_crc(png.data() + at + 4, 4 + length)) << chunk.type;
    chunks.push_back(std::move(chunk));
    at += 12 + length;
  }
  return chunks;
}

// Width and height differ and two opposite corners have their own colours, so swapped axes or a
// mirrored image can't pass.
PixelBuffer sample_image() {
  PixelBuffer buffer(5, 3, rgb(1, 2, 3));
  buffer.set_pixel(0, 2, rgb(0xff, 0, 0));  // top left
  buffer.set_pixel(4, 0, rgb(0, 0, 0xff));  // bottom right
  return buffer;
}

TEST(PngWriterTest, OutputDecodesToTheSamePixels) {
  const PixelBuffer buffer = sample_image();
  const std::vector<uint8_t> png = encode_png(buffer);
  static const uint8_t kSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  ASSERT_GE(png.size(), 8u);
  EXPECT_TRUE(std::equal(std::begin(kSignature), std::end(kSignature), png.begin()));

  const std::vector<Chunk> chunks = parse_chunks(png);
  ASSERT_EQ(chunks.size(), 3u);
  EXPECT_EQ(chunks[0].type, "IHDR");
  EXPECT_EQ(chunks[1].type, "IDAT");
  EXPECT_EQ(chunks[2].type, "IEND");
  EXPECT_EQ(read_u32(chunks[0].data, 0), 5u);
  EXPECT_EQ(read_u32(chunks[0].data, 4), 3u);
  // After the width and height come bit depth 8, colour type 2 (RGB without alpha), and zero for
  // compression, filter and interlace.
  EXPECT_EQ(std::vector<uint8_t>(chunks[0].data.begin() + 8, chunks[0].data.end()),
            (std::vector<uint8_t>{8, 2, 0, 0, 0}));

  // A row is one filter byte plus 5 pixels of 3 bytes, 16 in all, so three rows inflate to 48
  // bytes.
  const size_t stride = 1 + 5 * 3;
  // The 16 spare bytes let one row too many show up as a wrong size instead of a failed inflate.
  std::vector<uint8_t> raw(stride * 3 + 16);
  uLongf size = raw.size();
  ASSERT_EQ(uncompress(raw.data(), &size, chunks[1].data.data(), chunks[1].data.size()), Z_OK);
  ASSERT_EQ(size, stride * 3);
  for (int row = 0; row < 3; ++row) {
    EXPECT_EQ(raw[row * stride], 0) << "filter type of row " << row;
    for (int x = 0; x < 5; ++x) {
      // PNG stores the top row first while the buffer counts y from the bottom, so row 0 is
      // compared with y = 2.
      const Rgb expected = buffer.pixel(x, 2 - row);
      const uint8_t* p = &raw[row * stride + 1 + x * 3];
      EXPECT_EQ(rgb(p[0], p[1], p[2]), expected) << "row " << row << " column " << x;
    }
  }
  EXPECT_EQ(raw[1], 0xff) << "the top row comes first";
}

TEST(PngWriterTest, WritesTheFileOrReportsWhyNot) {
  const auto dir = std::filesystem::temp_directory_path() / ("gpi-png-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const auto file = dir / "sample.png";
  // write_png returns something that tests true on failure, so false means the file was written.
  ASSERT_FALSE(write_png(sample_image(), file));
  std::ifstream in(file, std::ios::binary);
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(bytes, encode_png(sample_image()));
  // The temporary name next to the target must be gone after a successful write.
  EXPECT_FALSE(std::filesystem::exists(dir / "sample.png.tmp"));

  EXPECT_TRUE(write_png(sample_image(), dir / "missing" / "x.png"));
  EXPECT_TRUE(write_png(PixelBuffer(), dir / "empty.png")) << "an empty image is not a PNG";
  EXPECT_FALSE(std::filesystem::exists(dir / "empty.png"));
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace os2::gpi::test
