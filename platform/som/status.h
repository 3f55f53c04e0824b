// The outcome of one step of a class build: success, or why it failed.
#pragma once

#include <string>
#include <utility>

namespace som {

class [[nodiscard]] Status {
 public:
  static Status success() { return Status{}; }
  static Status failure(std::string why) { return Status{std::move(why)}; }

  bool ok() const { return m_error.empty(); }
  const std::string& error() const { return m_error; }

 private:
  Status() = default;
  explicit Status(std::string why) : m_error(std::move(why)) {}
  std::string m_error;  // empty on success
};

}  // namespace som
