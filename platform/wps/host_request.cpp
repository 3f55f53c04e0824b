// The shell host's check of one request; see host_request.h.
#include "wps/host_request.h"

#include <cstring>

namespace os2::wps {
namespace {

bool terminated_within(const char* text, size_t size) { return std::memchr(text, '\0', size) != nullptr; }

bool known_command(ULONG command) {
  return command >= static_cast<ULONG>(HostCommand::QueryObject) && command <= static_cast<ULONG>(HostCommand::Stop);
}

}  // namespace

std::optional<CheckedRequest> check_host_request(ULONG command, const HostRequest& request) {
  if (request.magic != kRequestMagic || !known_command(command)) return std::nullopt;
  if (!terminated_within(request.reply_queue, sizeof request.reply_queue) ||
      !terminated_within(request.text, sizeof request.text))
    return std::nullopt;
  // Replies go only to reply queues: a request must not make the host
  // write into some other program's queue.
  if (std::strncmp(request.reply_queue, kReplyPrefix, std::strlen(kReplyPrefix)) != 0) return std::nullopt;
  return CheckedRequest{{static_cast<HostCommand>(command), request.handle, request.text}, request.reply_queue};
}

}  // namespace os2::wps
