// Queue names as programs spell them ("\QUEUES\APP\MAIN.QUE") and the
// endpoint files they map to. Names compare without regard to case and
// accept either separator, so "/queues/app/main.que" is the same queue.
#pragma once

#include <string>

#include "dos/ipc/result.h"

namespace os2::ipc {

// The canonical spelling: upper case, backslashes, "\QUEUES\" prefix.
// Fails with ERROR_QUE_INVALID_NAME for anything that is not a queue name.
Result<std::string> canonical_queue_name(const char* name);

// The stem of the endpoint's files (without suffix): a reversible escape of
// the canonical name, or for long names a prefix plus a hash, so that the
// socket address stays within its size limit. Distinct names never share a
// stem.
std::string endpoint_stem(const std::string& canonical);

}  // namespace os2::ipc
