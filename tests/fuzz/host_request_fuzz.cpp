// The shell host's check of a request taken from its queue: the first four
// bytes are the element's request code, the rest the request page (short
// input is padded with zeros). What passes has terminated strings and a
// reply queue among the clients' reply queues.
#include <cstdint>
#include <cstring>

#include "wps/host_request.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ULONG command = 0;
  std::memcpy(&command, data, std::min(size, sizeof command));
  size_t skip = std::min(size, sizeof command);
  os2::wps::HostRequest request{};
  std::memcpy(&request, data + skip, std::min(size - skip, sizeof request));
  auto checked = os2::wps::check_host_request(command, request);
  if (!checked) return 0;
  if (!checked->reply_queue.starts_with(os2::wps::kReplyPrefix)) __builtin_trap();
  if (checked->reply_queue.size() >= sizeof request.reply_queue || checked->call.text.size() >= sizeof request.text)
    __builtin_trap();
  return 0;
}
