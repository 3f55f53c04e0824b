// Ownership of a queue name across processes. The creator holds an
// exclusive flock on the endpoint's lock file for as long as the queue
// lives; the kernel drops the lock when the creator dies, so an endpoint
// whose lock can be taken was left behind and may be reclaimed.
#pragma once

#include <string>

#include "dos/ipc/result.h"
#include "dos/ipc/unique_fd.h"

namespace os2::ipc {

// Takes the lock file `file` in the folder; ERROR_QUE_DUPLICATE when a
// living process holds it.
Result<UniqueFd> claim_endpoint_lock(int folder_fd, const std::string& file);

}  // namespace os2::ipc
