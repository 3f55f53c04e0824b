// DrgAddStrHandle and friends over one handle table; see string_handles.h.
#include "pm/drag/string_handles.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "core/handle_table.h"
#include "core/handle_tags.h"
#include "os2/drg.h"
#include "pm/messages.h"

namespace os2::pm::drag {

namespace {

// Keeps immutable strings in one handle table and serves the Drg string calls from it. The table
// is a function-local static, so it is built on first use and does not depend on the
// initialization order of other globals. The exported functions check their arguments, then go
// through add_string, string_of and delete_string.
HandleTable<const std::string>& strings() {
  static HandleTable<const std::string> table(handle_tag::string);
  return table;
}

}  // namespace

HSTR add_string(std::string text) { return strings().add(std::make_shared<const std::string>(std::move(text))); }

std::optional<std::string> string_of(HSTR hstr) {
  auto text = strings().get(hstr);
  if (!text) return std::nullopt;
  // A copy, so the caller's text outlives a later deletion of the handle.
  return *text;
}

bool delete_string(HSTR hstr) { return strings().remove(hstr) != nullptr; }

}  // namespace os2::pm::drag

using namespace os2::pm;

extern "C" {

HSTR APIENTRY DrgAddStrHandle(PCSZ psz) {
  // Must come before add_string, whose std::string parameter cannot be built from null.
  if (!psz) return fail(PMERR_INVALID_PARAMETER, HSTR{0});
  return guarded(HSTR{0}, [&] { return drag::add_string(psz); });
}

BOOL APIENTRY DrgDeleteStrHandle(HSTR hstr) {
  return drag::delete_string(hstr) ? TRUE : fail(PMERR_INVALID_PARAMETER, FALSE);
}

ULONG APIENTRY DrgQueryStrName(HSTR hstr, ULONG cbBuffer, PSZ pBuffer) {
  if (!pBuffer || cbBuffer == 0) return 0;
  return guarded(ULONG{0}, [&]() -> ULONG {
    // An unknown handle reads as the empty string, so callers that append
    // to the buffer see nothing stale.
    std::string text = drag::string_of(hstr).value_or(std::string());
    // One byte is kept for the terminator: "README" with cbBuffer 5 copies "READ" and returns 4.
    // The zero check above keeps the subtraction from wrapping.
    size_t n = std::min<size_t>(text.size(), cbBuffer - 1);
    std::memcpy(pBuffer, text.data(), n);
    pBuffer[n] = '\0';
    return static_cast<ULONG>(n);
  });
}

ULONG APIENTRY DrgQueryStrNameLen(HSTR hstr) {
  return guarded(ULONG{0}, [&] {
    auto text = drag::string_of(hstr);
    return text ? static_cast<ULONG>(text->size()) : ULONG{0};
  });
}

}  // extern "C"
