// The result of an inner Dos or Prf operation: a value, or the error code
// that the public call hands back (or stores as the thread's last error).
#pragma once

#include <cstdint>
#include <utility>
#include <variant>

namespace os2 {

struct Failure {
  uint32_t code;
};

template <typename T>
class DosResult {
 public:
  DosResult(T value) : m_state(std::move(value)) {}
  DosResult(Failure failure) : m_state(failure) {}

  bool ok() const { return std::holds_alternative<T>(m_state); }
  explicit operator bool() const { return ok(); }
  uint32_t error() const { return ok() ? 0 : std::get<Failure>(m_state).code; }
  T& value() { return std::get<T>(m_state); }
  const T& value() const { return std::get<T>(m_state); }
  T& operator*() { return value(); }
  const T& operator*() const { return value(); }
  T* operator->() { return &value(); }
  const T* operator->() const { return &value(); }

 private:
  std::variant<T, Failure> m_state;
};

// For operations that yield nothing but success or an error.
struct Done {};
using DosStatus = DosResult<Done>;

}  // namespace os2
