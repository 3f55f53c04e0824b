#include "gpi/font_table.h"

#include <mutex>
#include <optional>
#include <strings.h>

#include "gpi/font_settings.h"

namespace os2::gpi {
namespace {

struct BuiltinFace {
  const char* name;
  const char* preferred;  // the family we design the look around
  const char* generic;    // fontconfig's generic name when that is missing
  Pitch pitch;
  Weight weight = Weight::Regular;
};

// WarpSans has no built-in host font: it exists only when configured, so a
// program that asks for it learns the truth and picks its fallback.
constexpr BuiltinFace kBuiltinFaces[] = {
    {"Helv", "DejaVu Sans", "sans-serif", Pitch::Proportional},
    {"System Proportional", "DejaVu Sans", "sans-serif", Pitch::Proportional},
    {"Tms Rmn", "DejaVu Serif", "serif", Pitch::Proportional},
    {"Courier", "DejaVu Sans Mono", "monospace", Pitch::Fixed},
    {"System VIO", "DejaVu Sans Mono", "monospace", Pitch::Fixed},
    {"System Monospaced", "DejaVu Sans Mono", "monospace", Pitch::Fixed},
    {"Helv Bold", "DejaVu Sans", "sans-serif", Pitch::Proportional, Weight::Bold},
    {"Tms Rmn Bold", "DejaVu Serif", "serif", Pitch::Proportional, Weight::Bold},
    {"Courier Bold", "DejaVu Sans Mono", "monospace", Pitch::Fixed, Weight::Bold},
    {"WarpSans", nullptr, nullptr, Pitch::Proportional},
};

// A configured value is a font file path or a family that must exist.
std::optional<HostFont> configured_host_font(const std::string& value) {
  if (value.front() == '/') return inspect_font_file(value);
  return locate_font(value, FamilyMatch::Exact);
}

std::optional<HostFont> builtin_host_font(const BuiltinFace& face) {
  if (!face.preferred) return std::nullopt;
  if (auto host = locate_font(face.preferred, FamilyMatch::Exact, face.weight)) return host;
  return locate_font(face.generic, FamilyMatch::Substitute, face.weight);
}

std::mutex g_table_mutex;
std::shared_ptr<const FontTable> g_table;

}  // namespace

FontTable FontTable::load() {
  FontTable table;
  for (const BuiltinFace& builtin : kBuiltinFaces) {
    std::optional<HostFont> host;
    if (auto setting = configured_font(builtin.name)) host = configured_host_font(*setting);
    if (!host) host = builtin_host_font(builtin);
    if (host) table.m_faces.push_back({builtin.name, *host, builtin.pitch});
  }
  return table;
}

const Face* FontTable::find(std::string_view name) const {
  for (const Face& face : m_faces)
    if (face.name.size() == name.size() && strncasecmp(face.name.data(), name.data(), name.size()) == 0) return &face;
  return nullptr;
}

std::shared_ptr<const FontTable> font_table() {
  std::lock_guard lock(g_table_mutex);
  if (!g_table) g_table = std::make_shared<const FontTable>(FontTable::load());
  return g_table;
}

void reload_font_table() {
  auto table = std::make_shared<const FontTable>(FontTable::load());
  std::lock_guard lock(g_table_mutex);
  g_table = std::move(table);
}

}  // namespace os2::gpi
