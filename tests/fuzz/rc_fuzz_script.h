// The resource compiler as the fuzz targets and their seeds run it: the
// script is main.rc, in memory, with the layer's #define lines it can use
// (read from disk once) and one small pixmap for every .pix name. Nothing
// else can be read, so no script makes the fuzzer open a file.
#pragma once

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "tools/rc/rc_compiler.h"

namespace os2::fuzz {

// One directive of the layer headers (continued lines included), with the
// name it defines and the names its text uses.
struct LayerDirective {
  std::string text;
  std::string defines;  // empty: not a #define, always kept
  std::vector<std::string> uses;
};

inline std::vector<std::string> identifiers_in(std::string_view text) {
  std::vector<std::string> names;
  auto starts = [](char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == '_'; };
  auto continues = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; };
  for (size_t i = 0; i < text.size();) {
    if (!starts(text[i])) {
      // A number's letters (0x10L) are no name.
      if (std::isdigit(static_cast<unsigned char>(text[i])))
        while (i < text.size() && continues(text[i])) ++i;
      else
        ++i;
      continue;
    }
    size_t first = i;
    while (i < text.size() && continues(text[i])) ++i;
    names.emplace_back(text.substr(first, i - first));
  }
  return names;
}

// The directives of every layer header (but #include), read once.
inline const std::vector<LayerDirective>& layer_directives() {
  static const std::vector<LayerDirective> directives = [] {
    std::vector<LayerDirective> out;
    for (const auto& entry : std::filesystem::directory_iterator(std::string(QV_LAYER_INCLUDE_DIR) + "/os2")) {
      std::ifstream in(entry.path());
      bool continued = false;
      for (std::string line; std::getline(in, line);) {
        bool directive = continued || (line.starts_with("#") && !line.starts_with("#include"));
        if (directive && continued) out.back().text += line + "\n";
        else if (directive) out.push_back({line + "\n", {}, {}});
        continued = directive && line.ends_with("\\");
      }
    }
    for (LayerDirective& d : out) {
      std::vector<std::string> names = identifiers_in(d.text);
      if (names.size() >= 2 && names[0] == "define") {
        d.defines = names[1];
        d.uses.assign(names.begin() + 2, names.end());
      } else {
        d.uses = std::move(names);
      }
    }
    return out;
  }();
  return directives;
}

// The layer's #define lines by the name they define.
inline const std::unordered_multimap<std::string_view, const LayerDirective*>& layer_defines_by_name() {
  static const auto by_name = [] {
    std::unordered_multimap<std::string_view, const LayerDirective*> map;
    for (const LayerDirective& d : layer_directives())
      if (!d.defines.empty()) map.emplace(d.defines, &d);
    return map;
  }();
  return by_name;
}

// Names the compiler itself looks up (the class of a DIALOG's frame, a
// menu separator's style...), learnt from its "is not defined" errors.
inline std::vector<std::string>& compiler_names() {
  static std::vector<std::string> names;
  return names;
}

// The layer's directives a script can use: its conditionals, and the
// #define lines of every name the script, the compiler or a kept line
// names. Defining the others costs each run most of its time and changes
// nothing.
inline std::string layer_defines(const std::string& script) {
  const auto& by_name = layer_defines_by_name();
  std::vector<std::string> pending = identifiers_in(script);
  pending.insert(pending.end(), compiler_names().begin(), compiler_names().end());
  for (const LayerDirective& d : layer_directives())
    if (d.defines.empty()) pending.insert(pending.end(), d.uses.begin(), d.uses.end());
  std::unordered_set<std::string> wanted;
  while (!pending.empty()) {
    std::string name = std::move(pending.back());
    pending.pop_back();
    if (!by_name.contains(name) || !wanted.insert(name).second) continue;
    auto [first, last] = by_name.equal_range(name);
    for (auto it = first; it != last; ++it) pending.insert(pending.end(), it->second->uses.begin(), it->second->uses.end());
  }
  std::string out;
  for (const LayerDirective& d : layer_directives())
    if (d.defines.empty() || wanted.contains(d.defines)) out += d.text;
  return out;
}

// The layer name a "main.rc:N: NAME is not defined; ..." error names, if
// it is one the layer defines and the compiler was not yet given.
inline std::optional<std::string> missing_compiler_name(const std::string& error) {
  size_t end = error.find(" is not defined; name the header");
  size_t colon = error.rfind(": ", end);
  if (end == std::string::npos || colon == std::string::npos) return std::nullopt;
  std::string name = error.substr(colon + 2, end - colon - 2);
  const auto& known = compiler_names();
  if (!layer_defines_by_name().contains(name) || std::find(known.begin(), known.end(), name) != known.end())
    return std::nullopt;
  return name;
}

inline res::Result<rc::RcOutput> compile_script(const std::string& script) {
  static const char* const pixmap = "QVPIXMAP\nsize 2 2\nhotspot 1 0\ncolours\n. none\n# 102030\npixels\n.#\n#.\n";
  rc::RcOptions options;
  options.headers = {"os2/layer.h"};
  options.loader = [&script](const std::string& path) -> std::optional<std::string> {
    if (path == "main.rc") return script;
    if (path == "os2/layer.h") return layer_defines(script);
    if (path.ends_with(".pix")) return std::string(pixmap);
    return std::nullopt;
  };
  for (;;) {
    auto out = rc::compile_resource_script("main.rc", options);
    if (out) return out;
    auto name = missing_compiler_name(out.error());
    if (!name) return out;
    compiler_names().push_back(*name);
  }
}

}  // namespace os2::fuzz
