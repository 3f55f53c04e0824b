// The one way every resource kind is decoded: read the record from the
// bytes, and refuse it if the bytes ran out or were left over.
#pragma once

#include <span>
#include <string>

#include "res/byte_stream.h"
#include "res/result.h"

namespace os2::res {

template <typename T, typename ReadFn>
Result<T> decode_record(std::span<const uint8_t> data, const char* what, ReadFn read) {
  ByteReader in(data);
  T record{};
  read(in, record);
  if (in.failed() || !in.at_end()) return Error{std::string("damaged ") + what + " resource"};
  return record;
}

}  // namespace os2::res
