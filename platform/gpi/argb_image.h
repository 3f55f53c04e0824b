// A small image with an alpha channel, as icons and pointers are kept:
// 0xAARRGGBB pixels, top row first.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace os2::gpi {

struct ArgbImage {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> pixels;  // width * height values

  bool valid() const { return width > 0 && height > 0 && pixels.size() == static_cast<size_t>(width) * height; }
};

}  // namespace os2::gpi

namespace os2::gpi {

// The image made smaller to fit width x height, keeping its proportions
// (an area average, so thin lines stay visible); an image that already
// fits comes back unchanged.
ArgbImage fit_within(const ArgbImage& image, int width, int height);

}  // namespace os2::gpi
