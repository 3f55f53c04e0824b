// One queue element as the reader holds it, and the record that carries it
// from a writer's process to the reader's over the endpoint socket.
#pragma once

#include <cstdint>

#include "os2/base.h"

namespace os2::ipc {

struct QueueElement {
  PID pid = 0;             // the writer's process, as the reader's kernel saw it
  ULONG request = 0;       // the writer's request code (REQUESTDATA.ulData)
  ULONG length = 0;        // the data length, often a value of the caller's own meaning
  uint64_t address = 0;    // the data address, passed on unchanged
  uint32_t priority = 0;   // 0..15
  uint64_t stamp = 0;      // CLOCK_MONOTONIC at the write, to merge writers in arrival order
};

// Wire record: fixed layout, native byte order (both ends run on one host).
// The writer's pid is not in it; the reader takes it from the kernel's
// credentials, which a writer cannot forge.
struct WireElement {
  uint32_t magic;
  uint32_t request;
  uint32_t length;
  uint32_t priority;
  uint64_t address;
  uint64_t stamp;
};
static_assert(sizeof(WireElement) == 32, "queue wire record layout changed");

inline constexpr uint32_t kWireMagic = 0x51454c31;  // "QEL1"

// What a creator tells its writers over their connections, one byte each:
// the queue was closed but the endpoint kept for the creator's next queue
// of that name (handles opened before are dead for good), or that queue
// now exists again (new handles may use the connection).
inline constexpr char kNoticeSetAside = 'P';
inline constexpr char kNoticeBack = 'R';
inline constexpr uint32_t kMaxPriority = 15;

uint64_t monotonic_stamp();

}  // namespace os2::ipc
