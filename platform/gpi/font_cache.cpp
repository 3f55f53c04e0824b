/*
 * Turns a font name into a face, the face into a host file, and the file into an opened font held
 * in one locked map. Each lookup hands on to the next, and only the last touches the map. Faces
 * served by the same file share one font per size.
 */
#include "gpi/font_cache.h"

#include <map>
#include <mutex>
#include <string>
#include <tuple>

#include "gpi/font_name.h"
#include "gpi/font_table.h"

namespace os2::gpi {
namespace {

constexpr int kDefaultDecipoints = 80;

std::mutex g_mutex;
std::map<std::tuple<std::string, int, int>, std::shared_ptr<Font>> g_fonts;  // file, face index, size

}  // namespace

std::shared_ptr<Font> open_font_file(const HostFont& host, int decipoints) {
  std::lock_guard lock(g_mutex);
  auto key = std::make_tuple(host.file.string(), host.index, decipoints);
  auto found = g_fonts.find(key);
  if (found != g_fonts.end()) return found->second;
  auto font = Font::open(host.file, decipoints, host.index);
  // A failed open is not stored, so the next request tries the file again.
  if (font) g_fonts.emplace(key, font);
  return font;
}

std::shared_ptr<Font> open_font(std::string_view face_name, int decipoints) {
  auto table = font_table();
  const Face* face = table->find(face_name);
  if (!face) face = table->find(kDefaultFace);
  if (!face && !table->faces().empty()) face = &table->faces().front();
  if (!face) return nullptr;
  return open_font_file(face->host, decipoints > 0 ? decipoints : kDefaultDecipoints);
}

std::shared_ptr<Font> open_font_by_name(std::string_view font_name_size) {
  auto name = parse_font_name(font_name_size);
  if (!name) return open_font(kDefaultFace, kDefaultDecipoints);
  // "10.Helv.Bold" asks for the bold face of Helv: "Helv Bold".
  if (name->bold) {
    const std::string bold_face = name->face + " Bold";
    // Without this check, "10.WarpSans.Bold" would become Helv through the default face instead of
    // regular WarpSans.
    if (font_table()->find(bold_face)) return open_font(bold_face, name->decipoints);
  }
  return open_font(name->face, name->decipoints);
}

void clear_font_cache() {
  std::lock_guard lock(g_mutex);
  // Fonts still held by callers stay alive through their own references.
  g_fonts.clear();
}

}  // namespace os2::gpi
