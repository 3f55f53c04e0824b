// The files of a queue endpoint in the queues folder: "<stem>.sock", the
// socket writers connect to, and "<stem>.lock", which the creator holds an
// exclusive flock on for as long as the queue lives. The kernel drops the
// lock when the creator dies, so an endpoint whose lock can be taken was
// left behind and may be reclaimed.
#pragma once

#include <string>

#include "dos/ipc/result.h"
#include "dos/ipc/unique_fd.h"

namespace os2::ipc {

std::string endpoint_socket_file(const std::string& stem);
std::string endpoint_lock_file(const std::string& stem);

// Takes the endpoint's lock; fails with ERROR_QUE_DUPLICATE when a living
// process holds the name. A socket file still there then belongs to a
// creator that died without closing: the new creator binds over it.
Result<UniqueFd> claim_endpoint(int folder_fd, const std::string& stem);

// Removes both files; the caller holds the lock.
void remove_endpoint_files(int folder_fd, const std::string& stem);

// Removes the files of an endpoint whose creator is gone, if it is gone.
void reclaim_stale_endpoint(int folder_fd, const std::string& stem);

// Removes the files of every endpoint in the folder whose creator is gone:
// a killed process leaves those of queues no one creates again (names of
// its own, queues it had set aside).
void sweep_dead_endpoints(int folder_fd);

}  // namespace os2::ipc
