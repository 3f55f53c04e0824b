// Checking a request the shell host took from its queue (host_protocol.h),
// once its page has been copied out of the client's block: what the host
// runs and where it answers, or nothing for a request it must drop.
#pragma once

#include <optional>
#include <string>

#include "os2/base.h"
#include "wps/host_protocol.h"

namespace os2::wps {

struct HostCall {
  HostCommand command;
  HOBJECT handle;
  std::string text;
};

struct CheckedRequest {
  HostCall call;
  std::string reply_queue;
};

// `command` is the element's request code. Nothing unless the magic, the
// command, both strings' terminators and the reply queue's name are right.
std::optional<CheckedRequest> check_host_request(ULONG command, const HostRequest& request);

}  // namespace os2::wps
