// Saves a pixel buffer as a PNG file (8-bit RGB, no interlace), so a
// person or a test can look at what the layer drew.
#pragma once

#include <cstdint>
#include <filesystem>
#include <system_error>
#include <vector>

#include "gpi/pixel_buffer.h"

namespace os2::gpi {

// The file's bytes; empty when the image could not be compressed.
std::vector<uint8_t> encode_png(const PixelBuffer& buffer);

// Writes the file whole or not at all (through a temporary file renamed
// into place); returns the error when it could not.
std::error_code write_png(const PixelBuffer& buffer, const std::filesystem::path& file);

}  // namespace os2::gpi
