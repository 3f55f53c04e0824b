// Memory mapped from a file that another process can cut short. Touching a
// page past the file's new end raises SIGBUS, which would end the process:
// any process of the user can truncate a block file or the registry table,
// by mistake or on purpose. While the guard is installed, a SIGBUS inside
// the shared-memory arena or a registered range swaps the faulting page
// for a private page of zeros and lets the access go on. The data there is
// lost either way; every record read from such memory is checked before
// use, so zeros are handled like any other damage.
#pragma once

#include <cstddef>
#include <cstdint>

namespace os2::ipc {

// Installs the SIGBUS handler once; signals that are not ours go on to the
// handler that was there before.
void install_bus_guard();

// Adds a mapping outside the arena to what the guard covers (the registry
// tables). Ranges are never removed: such mappings are never unmapped.
void guard_range(const void* begin, size_t size);

// How many pages the guard has replaced so far in this process.
uint64_t bus_faults_caught();

}  // namespace os2::ipc
