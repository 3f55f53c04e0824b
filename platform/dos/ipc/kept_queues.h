// What a process keeps of queues between uses, so that the common pattern
// of a client call (create a reply queue of a fixed name, open the peer's
// queue, write, close both) costs no new socket and no connect:
//   - endpoints of queues it closed, set aside for its next queue of the
//     same name (only names it has created more than once, a few of them);
//   - connections to other processes' queues that no handle of this
//     process uses any more, for its next DosOpenQueue of that name (a few;
//     one that its creator hung up on is dropped when next looked at).
// A forked child starts with nothing kept: what it inherited is its
// parent's.
#pragma once

#include <memory>
#include <string>

#include "dos/ipc/queue_endpoint.h"
#include "dos/ipc/queue_writer.h"

namespace os2::ipc {

// Names a queue within the current runtime directory.
std::string kept_key(const std::string& canonical);

// The set-aside endpoint of that name, taken out of keeping; null if none.
std::shared_ptr<QueueEndpoint> take_set_aside(const std::string& key);
// Records that this process created a queue of that name.
void note_created(const std::string& key);
// Sets the endpoint aside when its name is worth it; false when the caller
// must close it instead.
bool keep_set_aside(const std::string& key, const std::shared_ptr<QueueEndpoint>& endpoint);

// The idle connection to that name's queue, if one is kept (whether its
// queue exists now is for the caller to ask).
std::shared_ptr<QueueWriter> take_idle_writer(const std::string& key);
// A handle on a connection to that name was opened.
void note_writer_opened(const std::string& key);
// A handle on `writer` was closed: the connection is kept when no other
// handle of this process reaches that name.
void release_writer(const std::string& key, const std::shared_ptr<QueueWriter>& writer);

// Deletes every set-aside queue (at exit).
void close_set_aside_queues();

}  // namespace os2::ipc
