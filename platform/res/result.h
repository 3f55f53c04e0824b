// A value or the reason there is none. The resource and help readers use it
// so that a damaged image is reported to the caller instead of trusted.
#pragma once

#include <string>
#include <utility>
#include <variant>

namespace os2::res {

struct Error {
  std::string message;
};

template <typename T>
class Result {
 public:
  Result(T value) : m_state(std::move(value)) {}
  Result(Error error) : m_state(std::move(error)) {}

  bool ok() const { return std::holds_alternative<T>(m_state); }
  explicit operator bool() const { return ok(); }

  T& value() { return std::get<T>(m_state); }
  const T& value() const { return std::get<T>(m_state); }
  T* operator->() { return &value(); }
  const T* operator->() const { return &value(); }
  T& operator*() { return value(); }
  const T& operator*() const { return value(); }

  const std::string& error() const { return std::get<Error>(m_state).message; }

 private:
  std::variant<T, Error> m_state;
};

}  // namespace os2::res
