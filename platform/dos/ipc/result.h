// A value or the OS/2 return code that explains why there is none. The
// inner Dos services return these; the public entry points turn them into
// APIRET values.
#pragma once

#include <cassert>
#include <type_traits>
#include <utility>
#include <variant>

#include "os2/base.h"

namespace os2::ipc {

struct Failure {
  // Takes any integer: the error macros are plain int constants. Only
  // integers, so that std::variant<T, Failure> never sees a T as a Failure.
  template <typename Code>
    requires std::is_integral_v<Code>
  constexpr Failure(Code value) : code(static_cast<APIRET>(value)) {}
  APIRET code;
};

template <typename T>
class Result {
 public:
  Result(T value) : m_state(std::move(value)) {}
  Result(Failure failure) : m_state(failure) { assert(failure.code != NO_ERROR); }

  bool ok() const { return std::holds_alternative<T>(m_state); }
  explicit operator bool() const { return ok(); }

  T& value() { return std::get<T>(m_state); }
  const T& value() const { return std::get<T>(m_state); }
  APIRET error() const { return ok() ? NO_ERROR : std::get<Failure>(m_state).code; }

 private:
  std::variant<T, Failure> m_state;
};

}  // namespace os2::ipc
