// The Prf entry points: argument checks and PM's conventions on top of the
// profile registry. Each failure leaves its reason as the thread's last
// error.
#include <algorithm>
#include <cstring>
#include <optional>
#include <string>

#include "core/last_error.h"
#include "os2/prf.h"
#include "prf/profile_registry.h"

namespace {

using os2::Bytes;
using os2::DosResult;

BOOL fail(uint32_t code) {
  os2::set_last_error(code);
  return FALSE;
}

std::optional<std::string> name_of(PCSZ text) {
  if (!text) return std::nullopt;
  return std::string(text);
}

bool valid_name(PCSZ text) { return text && *text; }

// The value of (app, key), or a PM name list: all applications for a null
// application, all keys of the application for a null key.
DosResult<Bytes> lookup(HINI hini, PCSZ app, PCSZ key) {
  auto profile = os2::profile_for(hini);
  if (!profile) return os2::Failure{profile.error()};
  if (!app) return (*profile)->query_apps();
  auto value = (*profile)->query(app, name_of(key));
  if (!value) return os2::Failure{value.error()};
  if (!value->has_value()) return os2::Failure{PRFERR_NOT_FOUND};
  return std::move(**value);
}

BOOL change(HINI hini, PCSZ app, PCSZ key, std::optional<Bytes> value) {
  if (!valid_name(app) || (key && !*key)) return fail(ERROR_INVALID_PARAMETER);
  auto profile = os2::profile_for(hini);
  if (!profile) return fail(profile.error());
  auto done = (*profile)->change({app, name_of(key), key ? std::move(value) : std::nullopt});
  return done ? TRUE : fail(done.error());
}

}  // namespace

extern "C" {

HINI APIENTRY PrfOpenProfile(HAB, PCSZ pszFileName) {
  if (!valid_name(pszFileName)) return fail(ERROR_INVALID_PARAMETER);
  auto hini = os2::open_profile(pszFileName);
  if (!hini) return fail(hini.error());
  return *hini;
}

BOOL APIENTRY PrfCloseProfile(HINI hini) {
  auto done = os2::close_profile(hini);
  return done ? TRUE : fail(done.error());
}

BOOL APIENTRY PrfQueryProfileSize(HINI hini, PCSZ pszApp, PCSZ pszKey, PULONG pulReqLen) {
  if (!pulReqLen) return fail(ERROR_INVALID_PARAMETER);
  auto value = lookup(hini, pszApp, pszKey);
  if (!value) return fail(value.error());
  *pulReqLen = static_cast<ULONG>(value->size());
  return TRUE;
}

// Copies as much as fits and reports the count; a value longer than the
// buffer is a failure even though its first part was copied, as in PM.
BOOL APIENTRY PrfQueryProfileData(HINI hini, PCSZ pszApp, PCSZ pszKey, PVOID pBuffer, PULONG pulBuffLen) {
  if (!pulBuffLen || (!pBuffer && *pulBuffLen)) return fail(ERROR_INVALID_PARAMETER);
  auto value = lookup(hini, pszApp, pszKey);
  if (!value) return fail(value.error());
  ULONG copied = static_cast<ULONG>(std::min<size_t>(*pulBuffLen, value->size()));
  if (copied) std::memcpy(pBuffer, value->data(), copied);
  *pulBuffLen = copied;
  return copied == value->size() ? TRUE : fail(ERROR_BUFFER_OVERFLOW);
}

// No data, or a length of 0, removes the key; no key removes the whole
// application. So no key ever holds an empty value, and a size of 0 always
// means "absent".
BOOL APIENTRY PrfWriteProfileData(HINI hini, PCSZ pszApp, PCSZ pszKey, PVOID pData, ULONG cchDataLen) {
  if (!pData || cchDataLen == 0) return change(hini, pszApp, pszKey, std::nullopt);
  const auto* bytes = static_cast<const uint8_t*>(pData);
  return change(hini, pszApp, pszKey, Bytes(bytes, bytes + cchDataLen));
}

// Returns the number of bytes copied including the terminating zero (0 on
// failure). A missing key yields the default; a value is cut at its first
// zero and always terminated within the buffer.
ULONG APIENTRY PrfQueryProfileString(HINI hini, PCSZ pszApp, PCSZ pszKey, PCSZ pszDefault, PVOID pBuffer,
                                     ULONG cchBufferMax) {
  if (!pBuffer || cchBufferMax == 0) return fail(ERROR_INVALID_PARAMETER);
  auto value = lookup(hini, pszApp, pszKey);
  std::string text;
  if (value && (!pszApp || !pszKey)) {
    text.assign(value->begin(), value->end());  // a name list keeps its inner zeros
  } else if (value) {
    text.assign(value->begin(), std::find(value->begin(), value->end(), 0));
    text.push_back('\0');
  } else if (pszDefault) {
    text = std::string(pszDefault) + '\0';
  } else {
    return fail(value.error());
  }
  ULONG copied = static_cast<ULONG>(std::min<size_t>(cchBufferMax, text.size()));
  std::memcpy(pBuffer, text.data(), copied);
  static_cast<char*>(pBuffer)[copied - 1] = '\0';
  return copied;
}

BOOL APIENTRY PrfWriteProfileString(HINI hini, PCSZ pszApp, PCSZ pszKey, PCSZ pszData) {
  if (!pszData) return change(hini, pszApp, pszKey, std::nullopt);
  return change(hini, pszApp, pszKey, Bytes(pszData, pszData + std::strlen(pszData) + 1));
}

}  // extern "C"
