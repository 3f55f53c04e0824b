/*
 * Opens a font file at a fixed size with FreeType and turns its characters into coverage bitmaps
 * that stay cached for the life of the font. Opening creates the face, sets its size and then
 * measures it, which already renders the Latin letters into the cache. Later lookups try the
 * cache, then the font's own face, then an installed fallback font. The cache and the face are
 * shared between threads under the font's lock, while creating and closing faces goes through a
 * separate process-wide lock.
 */
#include "gpi/font.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cstring>

#include "gpi/font_fallback.h"

namespace os2::gpi {
namespace {

// One FreeType library per process. Creating and freeing faces must be
// serialised; each face is then used under its font's own lock.
class Library {
 public:
  Library() {
    // A failed start leaves the pointer null, so each later open returns null instead of calling
    // FreeType.
    if (FT_Init_FreeType(&m_library) != 0) m_library = nullptr;
  }
  ~Library() {
    if (m_library) FT_Done_FreeType(m_library);
  }
  FT_Face open(const std::filesystem::path& file, int index) {
    std::lock_guard lock(m_mutex);
    FT_Face face = nullptr;
    if (!m_library || FT_New_Face(m_library, file.c_str(), index, &face) != 0) return nullptr;
    return face;
  }
  void close(FT_Face face) {
    std::lock_guard lock(m_mutex);
    FT_Done_Face(face);
  }

 private:
  FT_Library m_library = nullptr;
  std::mutex m_mutex;
};

// Fonts hold the library, so it outlives the last font whatever order
// static objects die in at exit.
std::shared_ptr<Library> library() {
  static auto s_library = std::make_shared<Library>();
  return s_library;
}

// Both take 26.6 fixed point, 64 units to the pixel: 65 rounds up to 2 here, while the rounding
// below turns 95 into 1 and 96 into 2.
int ceil_pixels(FT_Pos value) { return static_cast<int>((value + 63) >> 6); }
int round_pixels(FT_Pos value) { return static_cast<int>((value + 32) >> 6); }

// Light hinting keeps the shapes of the letters and snaps them only
// vertically, which reads best at dialog sizes.
constexpr FT_Int32 kLoadFlags = FT_LOAD_TARGET_LIGHT;

}  // namespace

struct Font::Impl {
  std::shared_ptr<Library> library = os2::gpi::library();
  FT_Face face = nullptr;
  // The body runs before the members are destroyed, so the face is closed while this object still
  // holds the library. It also cleans up when opening fails after the face was created.
  ~Impl() {
    if (face) library->close(face);
  }
};

// A point is 1/72 inch, so 720 decipoints make an inch and 360 rounds to nearest: 80 gives 8040 /
// 720 = 11.
int em_pixels(int decipoints) { return (decipoints * kDotsPerInch + 360) / 720; }

std::shared_ptr<Font> Font::open(const std::filesystem::path& file, int decipoints, int index) {
  // FreeType treats a negative index as a query for the number of faces, not as a face to draw
  // with.
  if (decipoints <= 0 || index < 0) return nullptr;
  auto impl = std::make_unique<Impl>();
  impl->face = impl->library->open(file, index);
  if (!impl->face) return nullptr;
  // The size is in 1/64 points, so 80 decipoints become 512; the width of 0 means the same as the
  // height.
  if (FT_Set_Char_Size(impl->face, 0, decipoints * 64 / 10, kDotsPerInch, kDotsPerInch) != 0) return nullptr;
  return std::shared_ptr<Font>(new Font(std::move(impl), decipoints));
}

Font::Font(std::unique_ptr<Impl> impl, int decipoints) : m_impl(std::move(impl)), m_decipoints(decipoints) {
  const FT_Face face = m_impl->face;
  if (face->family_name) m_family = face->family_name;
  if (face->style_flags & FT_STYLE_FLAG_BOLD) m_weight = Weight::Bold;
  m_metrics = measure();
}

Font::~Font() = default;

FontMetrics Font::measure() const {
  const FT_Size_Metrics& size = m_impl->face->size->metrics;
  FontMetrics m;
  m.em_height = em_pixels(m_decipoints);
  m.ascender = ceil_pixels(size.ascender);
  // FreeType gives the descender as negative below the baseline, hence the sign change before
  // rounding up.
  m.descender = ceil_pixels(-size.descender);
  m.line_height = m.ascender + m.descender;
  m.max_char_width = ceil_pixels(size.max_advance);
  FT_Pos underline = FT_MulFix(m_impl->face->underline_position, size.y_scale);
  FT_Pos thickness = FT_MulFix(m_impl->face->underline_thickness, size.y_scale);
  m.underline_position = std::max(1, round_pixels(-underline));
  m.underline_thickness = std::max(1, round_pixels(thickness));
  static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
  constexpr int kCount = sizeof kLetters - 1;
  long total = 0;
  // Advances are summed in 26.6 and rounded once at the end, so per-letter rounding does not skew
  // the mean.
  for (int i = 0; i < kCount; ++i) total += render(static_cast<unsigned char>(kLetters[i])).advance;
  m.ave_char_width = static_cast<int>((total / kCount + 32) >> 6);
  return m;
}

const Glyph& Font::glyph(char32_t code_point) const {
  {
    std::lock_guard lock(m_mutex);
    auto found = m_glyphs.find(code_point);
    if (found != m_glyphs.end()) return found->second;
    if (FT_Get_Char_Index(m_impl->face, code_point) != 0) return render(code_point);
  }
  // Looked for without our lock: the other font takes its own.
  std::optional<Glyph> borrowed = fallback_glyph(*this, code_point);
  std::lock_guard lock(m_mutex);
  if (!borrowed) return render(code_point);
  // If another thread stored this character while the lock was released, emplace keeps that entry,
  // so references already handed out stay valid.
  return m_glyphs.emplace(code_point, std::move(*borrowed)).first->second;
}

bool Font::has_glyph(char32_t code_point) const {
  std::lock_guard lock(m_mutex);
  return FT_Get_Char_Index(m_impl->face, code_point) != 0;
}

// Called with the lock held (or from the constructor).
const Glyph& Font::render(char32_t code_point) const {
  auto found = m_glyphs.find(code_point);
  if (found != m_glyphs.end()) return found->second;
  Glyph glyph;
  FT_Face face = m_impl->face;
  FT_UInt index = FT_Get_Char_Index(face, code_point);
  if (FT_Load_Glyph(face, index, kLoadFlags) == 0 && FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL) == 0) {
    const FT_GlyphSlot slot = face->glyph;
    const FT_Bitmap& bitmap = slot->bitmap;
    glyph.advance = static_cast<int>(slot->advance.x);
    glyph.left = slot->bitmap_left;
    glyph.top = slot->bitmap_top;
    glyph.width = static_cast<int>(bitmap.width);
    glyph.rows = static_cast<int>(bitmap.rows);
    glyph.coverage.resize(static_cast<size_t>(glyph.width) * glyph.rows);
    // The slot's bitmap is overwritten by the next load, so rows are copied out, stepping by pitch
    // because source rows may be padded.
    for (int row = 0; row < glyph.rows; ++row)
      std::memcpy(glyph.coverage.data() + static_cast<size_t>(row) * glyph.width,
                  bitmap.buffer + static_cast<ptrdiff_t>(row) * bitmap.pitch, glyph.width);
  }
  return m_glyphs.emplace(code_point, std::move(glyph)).first->second;
}

}  // namespace os2::gpi
