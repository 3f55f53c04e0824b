// The wire between the object services in any process (host_client.cpp)
// and the shell host (host_server.cpp).
//
// The host creates the queue kHostQueue and reads it. A client allocates
// one giveable page, fills a HostRequest, creates a reply queue of its own
// with a unique name (kReplyPrefix + pid + sequence), gives the page to the
// host's process and writes one element: request = the HostCommand,
// length = sizeof(HostRequest), data = the page. The host answers with one
// element on the reply queue: request 0, length = the result (a handle, a
// flag or a count), data null; then it frees its access to the page. A
// reply queue that is gone by then (the client gave up) gets nothing.
#pragma once

#include <cstddef>
#include <cstdint>

namespace os2::wps {

inline constexpr const char* kHostQueue = "\\QUEUES\\OS2\\WPSHOST\\REQUEST.QUE";
inline constexpr const char* kReplyPrefix = "\\QUEUES\\OS2\\WPSHOST\\REPLY\\";

enum class HostCommand : uint32_t {
  QueryObject = 1,    // text: a fully qualified name or an object id -> HOBJECT
  SetObjectData = 2,  // handle, text: a setup string -> TRUE/FALSE
  CloseViews = 3,     // handle -> the number of views closed
  CountViews = 4,     // handle -> the number of open views (use items of type 5)
  QueryRecord = 5,    // handle -> the record id of the object in its folder's open view, or 0
  Stop = 6,           // -> TRUE; the host then ends
};

inline constexpr uint32_t kRequestMagic = 0x51535057;  // "WPSQ"

// One page, so that the host, which reads it at an address a client gave
// it, never reads past the block: a page-aligned address inside a block
// always has the whole page behind it.
struct HostRequest {
  uint32_t magic;         // kRequestMagic
  uint32_t handle;        // the object, for commands that take one
  char reply_queue[120];  // NUL-terminated name of the client's reply queue
  char text[3968];        // NUL-terminated name or setup string
};
static_assert(sizeof(HostRequest) == 4096, "host request must fill exactly one page");
static_assert(offsetof(HostRequest, reply_queue) == 8 && offsetof(HostRequest, text) == 128,
              "host request layout changed");

}  // namespace os2::wps
