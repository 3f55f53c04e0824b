/*
 * Builds a PNG in memory and then puts it on disk. encode_png compresses the pixels before it adds
 * any chunk, so a compression failure yields no bytes rather than a partial image. write_png takes
 * an empty result as an error and otherwise writes a temporary file next to the target, which it
 * removes again if writing or renaming fails.
 */
#include "gpi/png_writer.h"

#include <zlib.h>

#include <cerrno>
#include <cstdio>
#include <memory>
#include <string>

namespace os2::gpi {
namespace {

// Most significant byte first, as PNG requires: 258 gives 0, 0, 1, 2.
void put_u32(std::vector<uint8_t>& out, uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(value >> shift));
}

// A chunk: length, type, data, and the CRC of type and data.
void put_chunk(std::vector<uint8_t>& out, const char (&type)[5], const std::vector<uint8_t>& data) {
  put_u32(out, static_cast<uint32_t>(data.size()));
  // An offset rather than a pointer, because the inserts below may reallocate the vector.
  const size_t type_at = out.size();
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), data.begin(), data.end());
  uLong crc = crc32(0L, Z_NULL, 0);
  crc = crc32(crc, out.data() + type_at, static_cast<uInt>(4 + data.size()));
  put_u32(out, static_cast<uint32_t>(crc));
}

std::vector<uint8_t> header(const PixelBuffer& buffer) {
  std::vector<uint8_t> ihdr;
  put_u32(ihdr, static_cast<uint32_t>(buffer.width()));
  put_u32(ihdr, static_cast<uint32_t>(buffer.height()));
  ihdr.insert(ihdr.end(), {8, 2, 0, 0, 0});  // 8 bits, truecolour, deflate, no filter method, no interlace
  return ihdr;
}

// Each row, top first, behind filter type 0; then deflated.
std::vector<uint8_t> image_data(const PixelBuffer& buffer) {
  std::vector<uint8_t> raw;
  // One filter byte per row and three bytes per pixel: 2 by 2 pixels take 2 * (1 + 6) = 14 bytes.
  raw.reserve(static_cast<size_t>(buffer.height()) * (1 + 3 * static_cast<size_t>(buffer.width())));
  for (int y = buffer.height() - 1; y >= 0; --y) {
    raw.push_back(0);
    const Rgb* row = buffer.row(y);
    for (int x = 0; x < buffer.width(); ++x) raw.insert(raw.end(), {red(row[x]), green(row[x]), blue(row[x])});
  }
  // This is the worst-case size; compress2 replaces it with the bytes really used, to which the
  // buffer is then cut.
  uLongf size = compressBound(static_cast<uLong>(raw.size()));
  std::vector<uint8_t> packed(size);
  if (compress2(packed.data(), &size, raw.data(), static_cast<uLong>(raw.size()), Z_DEFAULT_COMPRESSION) != Z_OK)
    return {};
  packed.resize(size);
  return packed;
}

struct FileCloser {
  void operator()(FILE* f) const { std::fclose(f); }
};

}  // namespace

// Empty when the image could not be compressed.
std::vector<uint8_t> encode_png(const PixelBuffer& buffer) {
  static constexpr uint8_t kSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  std::vector<uint8_t> out(std::begin(kSignature), std::end(kSignature));
  const std::vector<uint8_t> data = image_data(buffer);
  if (data.empty()) return {};
  put_chunk(out, "IHDR", header(buffer));
  put_chunk(out, "IDAT", data);
  put_chunk(out, "IEND", {});
  return out;
}

std::error_code write_png(const PixelBuffer& buffer, const std::filesystem::path& file) {
  if (buffer.width() == 0 || buffer.height() == 0) return std::make_error_code(std::errc::invalid_argument);
  const std::vector<uint8_t> bytes = encode_png(buffer);
  if (bytes.empty()) return std::make_error_code(std::errc::not_enough_memory);
  std::filesystem::path temporary = file;
  temporary += ".tmp";
  {
    // The inner scope closes the file before the rename.
    std::unique_ptr<FILE, FileCloser> out(std::fopen(temporary.c_str(), "wb"));
    if (!out) return {errno, std::generic_category()};
    // fwrite may leave bytes in the stdio buffer, so the flush brings out a late error such as a
    // full disk.
    if (std::fwrite(bytes.data(), 1, bytes.size(), out.get()) != bytes.size() || std::fflush(out.get()) != 0) {
      // Taken before the close and the removal, either of which may change errno.
      const std::error_code error(errno ? errno : EIO, std::generic_category());
      out.reset();
      std::error_code ignored;
      std::filesystem::remove(temporary, ignored);
      return error;
    }
  }
  std::error_code error;
  std::filesystem::rename(temporary, file, error);
  if (error) {
    // A separate code keeps the rename's error intact for the caller.
    std::error_code ignored;
    std::filesystem::remove(temporary, ignored);
  }
  return error;
}

}  // namespace os2::gpi
