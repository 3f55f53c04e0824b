// The page and folder drawn for objects when the icon theme has no icon
// for them at all (no theme installed): simple shapes that scale to any
// size, in the colours file managers use for them.
#include <algorithm>

#include "wps/file_icons.h"

namespace os2::wps {
namespace {

constexpr uint32_t kClear = 0x00000000;
constexpr uint32_t kOutline = 0xff505050;
constexpr uint32_t kPaper = 0xfff8f8f8;
constexpr uint32_t kFolderBody = 0xffe8b84a;
constexpr uint32_t kFolderTab = 0xffc8942a;

class Drawing {
 public:
  explicit Drawing(int size) : m_size(size) {
    m_image.width = m_image.height = size;
    m_image.pixels.assign(static_cast<size_t>(size) * size, kClear);
  }
  // A filled box with an outline; coordinates in sixteenths of the size,
  // top row first, right and bottom edges excluded.
  void box(int left, int top, int right, int bottom, uint32_t fill) {
    const int l = scaled(left), t = scaled(top), r = std::max(l + 1, scaled(right)), b = std::max(t + 1, scaled(bottom));
    for (int y = t; y < b; ++y)
      for (int x = l; x < r; ++x) set(x, y, (x == l || x == r - 1 || y == t || y == b - 1) ? kOutline : fill);
  }
  // The page's folded corner: the triangle below the diagonal cut off.
  void fold(int right, int top, int depth) {
    const int r = scaled(right), t = scaled(top), d = std::max(1, scaled(depth));
    for (int i = 0; i < d; ++i) {
      for (int x = r - d + i; x < r; ++x) set(x, t + i, kClear);
      set(r - d + i, t + i, kOutline);
    }
    for (int x = r - d; x < r; ++x) set(x, t + d, kOutline);
  }
  gpi::ArgbImage take() { return std::move(m_image); }

 private:
  int scaled(int sixteenths) const { return (sixteenths * m_size + 8) / 16; }
  void set(int x, int y, uint32_t argb) {
    if (x >= 0 && y >= 0 && x < m_size && y < m_size) m_image.pixels[static_cast<size_t>(y) * m_size + x] = argb;
  }

  int m_size;
  gpi::ArgbImage m_image;
};

}  // namespace

gpi::ArgbImage drawn_icon(IconKind kind, int size) {
  Drawing drawing(std::max(size, 1));
  if (kind == IconKind::Folder) {
    drawing.box(1, 3, 7, 6, kFolderTab);
    drawing.box(1, 5, 15, 14, kFolderBody);
  } else {
    drawing.box(3, 1, 13, 15, kPaper);
    drawing.fold(13, 1, 4);
  }
  return drawing.take();
}

}  // namespace os2::wps
