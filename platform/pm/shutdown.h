// The shutdown of the layer's session, as far as queues take part in it:
// WinCancelShutdown (shutdown.cpp) records the queues that stay out. A
// shutdown of the session asks this before it closes a queue.
#pragma once

#include "os2/base.h"

namespace os2::pm {

// Whether `hmq` is a live queue that asked to stay out of every shutdown.
bool stays_out_of_shutdown(HMQ hmq);

}  // namespace os2::pm
