// The files of a queue endpoint in the queues folder: "<stem>.sock", the
// socket writers connect to, and "<stem>.lock", whose locks say who is
// alive: the creator holds the name's lock for as long as the queue lives,
// and the endpoint's lock for as long as the endpoint does (a creator that
// sets its queue aside keeps the endpoint, see queue_endpoint.h). The
// kernel drops both when the creator dies, so files that no lock holds
// were left behind and may be reclaimed. The locks are open-file-
// description locks rather than flocks so that they can cover parts of the
// file and a writer can ask whether the name's lock is held without taking
// it (a probe that took it would make its owner's own relock fail).
#pragma once

#include <sys/types.h>

#include <string>

#include "dos/ipc/result.h"
#include "dos/ipc/unique_fd.h"

namespace os2::ipc {

std::string endpoint_socket_file(const std::string& stem);
std::string endpoint_lock_file(const std::string& stem);

// Which file a name stood for when it was looked at.
struct FileId {
  dev_t device = 0;
  ino_t inode = 0;
};
FileId file_id(int fd);
// Whether `file` in the folder is still that file.
bool names_file(int folder_fd, const std::string& file, FileId id);

// Takes or gives up the name's lock on an open lock file.
bool lock_endpoint_file(int lock_fd);
void unlock_endpoint_file(int lock_fd);

// Takes the name's lock and the endpoint's; fails with ERROR_QUE_DUPLICATE
// when a living process holds the name. A socket file still there then
// belongs to a creator that died without closing, or to one that set its
// queue aside: the new creator binds over it.
Result<UniqueFd> claim_endpoint(int folder_fd, const std::string& stem);

// Whether a living creator holds the name now, asked without taking its lock.
bool endpoint_claimed(int folder_fd, const std::string& stem);

// Removes both files; the caller holds the name's lock.
void remove_endpoint_files(int folder_fd, const std::string& stem);

// Removes the files of an endpoint whose creator is gone, if it is gone
// (neither lock is held).
void reclaim_stale_endpoint(int folder_fd, const std::string& stem);

// Removes the files of every endpoint in the folder whose creator is gone:
// a killed process leaves those of queues no one creates again (names of
// its own, queues it had set aside).
void sweep_dead_endpoints(int folder_fd);

}  // namespace os2::ipc
