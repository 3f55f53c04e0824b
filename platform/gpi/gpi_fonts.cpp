// GpiQueryFonts: the public fonts are the faces of the layer's font table,
// each listed at the nominal sizes. There are no private fonts.
#include <algorithm>
#include <cstring>
#include <vector>

#include "core/last_error.h"
#include "gpi/font_cache.h"
#include "gpi/font_table.h"
#include "os2/gpi.h"
#include "os2/win.h"
#include "pm/paint.h"

namespace os2::gpi {
namespace {

void copy_name(CHAR (&target)[FACESIZE], const std::string& name) {
  std::memset(target, 0, FACESIZE);
  std::memcpy(target, name.data(), std::min<size_t>(name.size(), FACESIZE - 1));
}

FONTMETRICS metrics_of(const Face& face, int decipoints) {
  FONTMETRICS fm{};
  copy_name(fm.szFamilyname, face.host.family);
  copy_name(fm.szFacename, face.name);
  fm.sNominalPointSize = static_cast<SHORT>(decipoints);
  fm.lEmHeight = em_pixels(decipoints);
  if (auto font = open_font(face.name, decipoints)) {
    const FontMetrics& m = font->metrics();
    fm.lMaxBaselineExt = m.line_height;
    fm.lAveCharWidth = m.ave_char_width;
    fm.lMaxAscender = m.ascender;
    fm.lMaxDescender = m.descender;
  }
  return fm;
}

// The faces a query names: every face for a null name, else the face of
// that name.
std::vector<const Face*> matching_faces(const FontTable& table, PCSZ facename) {
  std::vector<const Face*> faces;
  if (!facename) {
    for (const Face& face : table.faces()) faces.push_back(&face);
  } else if (const Face* face = table.find(facename)) {
    faces.push_back(face);
  }
  return faces;
}

bool valid_query(ULONG options, PLONG count, LONG metrics_length, PFONTMETRICS metrics) {
  if ((options & ~(QF_PUBLIC | QF_PRIVATE)) != 0 || (options & (QF_PUBLIC | QF_PRIVATE)) == 0) return false;
  if (!count || *count < 0) return false;
  if (*count > 0 && (!metrics || metrics_length <= 0)) return false;
  return true;
}

}  // namespace
}  // namespace os2::gpi

// Every presentation space sees the same public fonts; the space only has
// to be a live one.
LONG APIENTRY GpiQueryFonts(HPS hps, ULONG flOptions, PCSZ pszFacename, PLONG pcFonts, LONG lMetricsLength,
                            PFONTMETRICS afmMetrics) {
  using namespace os2::gpi;
  if (!os2::pm::find_presentation_space(hps)) {
    os2::set_last_error(PMERR_INVALID_HPS);
    return GPI_ALTERROR;
  }
  if (!valid_query(flOptions, pcFonts, lMetricsLength, afmMetrics)) {
    os2::set_last_error(PMERR_INVALID_PARAMETER);
    return GPI_ALTERROR;
  }
  std::vector<const Face*> faces;
  auto table = font_table();
  if (flOptions & QF_PUBLIC) faces = matching_faces(*table, pszFacename);
  const LONG available = static_cast<LONG>(faces.size() * std::size(kNominalSizes));
  const LONG wanted = std::min(*pcFonts, available);
  // A caller may pass a shorter record than ours: each record takes
  // lMetricsLength bytes, of which ours fills what fits.
  const size_t copied = std::min(static_cast<size_t>(std::max<LONG>(lMetricsLength, 0)), sizeof(FONTMETRICS));
  auto* out = reinterpret_cast<BYTE*>(afmMetrics);
  for (LONG i = 0; i < wanted; ++i) {
    const Face& face = *faces[i / std::size(kNominalSizes)];
    FONTMETRICS fm = metrics_of(face, kNominalSizes[i % std::size(kNominalSizes)]);
    std::memcpy(out + static_cast<size_t>(i) * static_cast<size_t>(lMetricsLength), &fm, copied);
  }
  *pcFonts = wanted;
  return available - wanted;
}
