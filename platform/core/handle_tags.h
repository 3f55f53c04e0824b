// The tag (top 4 bits) of each kind of handle, so that a handle of one kind
// passed where another is expected is always rejected.
#pragma once

#include <cstdint>

namespace os2::handle_tag {
constexpr uint32_t window = 0x1;
constexpr uint32_t anchor = 0x2;
constexpr uint32_t queue = 0x3;
constexpr uint32_t presentation_space = 0x4;
constexpr uint32_t profile = 0x5;
constexpr uint32_t dos_queue = 0x6;
constexpr uint32_t module = 0x7;
constexpr uint32_t switch_entry = 0x8;
constexpr uint32_t help_instance = 0x9;
constexpr uint32_t accel = 0xa;
constexpr uint32_t string = 0xb;
constexpr uint32_t pointer = 0xc;
constexpr uint32_t object_search = 0xd;     // HFIND of the shell's object search
constexpr uint32_t container_record = 0xe;  // record ids of the shell's folder views
constexpr uint32_t application = 0xf;       // HAPP of programs the shell started
// Persistent object handles (HOBJECT) are not from a table: the object
// store keeps them stable across restarts.
}  // namespace os2::handle_tag
