// Queue-name parsing and the mapping to endpoint files; see queue_name.h.
#include "dos/ipc/queue_name.h"

#include <cstdint>
#include <cstdio>
#include <string_view>

#include "os2/dos.h"

namespace os2::ipc {
namespace {

constexpr std::string_view kPrefix = "\\QUEUES\\";
constexpr size_t kMaxNameLength = 259;  // the longest path a program may pass
constexpr size_t kMaxStemLength = 72;   // keeps /proc/self/fd/N/<stem>.sock in sun_path

char upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

bool plain_file_char(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '_' || c == '-';
}

uint64_t fnv1a(std::string_view text) {
  uint64_t hash = 0xcbf29ce484222325ull;
  for (unsigned char c : text) hash = (hash ^ c) * 0x100000001b3ull;
  return hash;
}

}  // namespace

Result<std::string> canonical_queue_name(const char* name) {
  if (!name) return Failure{ERROR_QUE_INVALID_NAME};
  std::string out;
  for (const char* p = name; *p; ++p) {
    char c = *p == '/' ? '\\' : upper(*p);
    if (static_cast<unsigned char>(c) < 0x20) return Failure{ERROR_QUE_INVALID_NAME};
    out.push_back(c);
  }
  if (out.size() > kMaxNameLength || out.size() <= kPrefix.size() || !out.starts_with(kPrefix))
    return Failure{ERROR_QUE_INVALID_NAME};
  if (out.back() == '\\' || out.find("\\\\") != std::string::npos) return Failure{ERROR_QUE_INVALID_NAME};
  return out;
}

std::string endpoint_stem(const std::string& canonical) {
  std::string_view rest = std::string_view(canonical).substr(kPrefix.size());
  std::string stem;
  for (char c : rest) {
    if (plain_file_char(c)) {
      stem.push_back(c);
    } else if (c == '\\') {
      stem.push_back('+');
    } else {
      char escaped[4];
      std::snprintf(escaped, sizeof escaped, "%%%02X", static_cast<unsigned char>(c));
      stem += escaped;
    }
  }
  if (stem.size() <= kMaxStemLength) return stem;
  // '#' never appears in an escaped stem, so a hashed stem cannot collide
  // with a short one.
  char hash[20];
  std::snprintf(hash, sizeof hash, "#%016llx", static_cast<unsigned long long>(fnv1a(canonical)));
  return stem.substr(0, kMaxStemLength - 17) + hash;
}

}  // namespace os2::ipc
