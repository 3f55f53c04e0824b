// Shrinking icons to the place they are shown in (the system-menu button
// shows the frame's icon in a title-bar-sized square).
#include "gpi/argb_image.h"

#include <algorithm>
#include <array>

namespace os2::gpi {

namespace {

// Average of the source pixels under one target pixel, weighted by alpha so
// transparent pixels do not darken the edges.
uint32_t average(const ArgbImage& image, int x0, int y0, int x1, int y1) {
  std::array<uint64_t, 4> sum{};  // a, r*a, g*a, b*a
  int count = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x, ++count) {
      uint32_t p = image.pixels[static_cast<size_t>(y) * image.width + x];
      uint64_t a = p >> 24;
      sum[0] += a;
      sum[1] += ((p >> 16) & 0xff) * a;
      sum[2] += ((p >> 8) & 0xff) * a;
      sum[3] += (p & 0xff) * a;
    }
  if (count == 0 || sum[0] == 0) return 0;
  auto channel = [&](int i) { return static_cast<uint32_t>(sum[i] / sum[0]); };
  uint32_t a = static_cast<uint32_t>(sum[0] / count);
  return a << 24 | channel(1) << 16 | channel(2) << 8 | channel(3);
}

}  // namespace

ArgbImage fit_within(const ArgbImage& image, int width, int height) {
  if (!image.valid() || width <= 0 || height <= 0) return {};
  if (image.width <= width && image.height <= height) return image;
  double scale = std::min(static_cast<double>(width) / image.width, static_cast<double>(height) / image.height);
  ArgbImage out;
  out.width = std::max(1, static_cast<int>(image.width * scale));
  out.height = std::max(1, static_cast<int>(image.height * scale));
  out.pixels.resize(static_cast<size_t>(out.width) * out.height);
  for (int y = 0; y < out.height; ++y)
    for (int x = 0; x < out.width; ++x) {
      int x0 = x * image.width / out.width, x1 = std::max(x0 + 1, (x + 1) * image.width / out.width);
      int y0 = y * image.height / out.height, y1 = std::max(y0 + 1, (y + 1) * image.height / out.height);
      out.pixels[static_cast<size_t>(y) * out.width + x] = average(image, x0, y0, x1, y1);
    }
  return out;
}

}  // namespace os2::gpi
