// The object services as any process reaches them: each call is one
// request to the shell host (host_protocol.h) and fails at once, with 0,
// when the host is not running. The process keeps its connection to the
// host's queue, and each calling thread its reply queue, between calls. WinQueryObject and WinSetObjectData (in
// platform/pm/wps_bridge.cpp) call the first two; the rest serve tools and
// tests.
#pragma once

#include <cstdint>

#include "os2/base.h"

namespace os2::wps {

HOBJECT client_query_object(const char* name);
BOOL client_set_object_data(HOBJECT object, const char* setup);
ULONG client_close_views(HOBJECT object);
ULONG client_count_views(HOBJECT object);
ULONG client_query_record(HOBJECT object);
BOOL client_stop_host();

// Whether a shell host is serving now.
bool host_running();

// Deletes the calling thread's reply queue now rather than when the thread
// ends; its next call makes a new one. For tests that look for leftovers.
void client_drop_reply_queue();

}  // namespace os2::wps
