// The windows sway shows, read from its tree (`swaymsg -t get_tree`):
// what tests compare with what the backend asked for, read with the
// layer's own JSON reader (desktop/wayland/json_reader.h).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace wayland_test {

class SwayServer;

struct SwayView {
  int64_t con_id = 0;
  std::string title;
  std::string app_id;
  int64_t pid = 0;
  bool focused = false;
  bool urgent = false;   // asked for attention (sway's answer to an activation request)
  bool visible = false;  // mapped with content, on a workspace shown
  // The content on the screen (top-left origin), borders excluded.
  int32_t x = 0, y = 0, width = 0, height = 0;
};

// Every view (a window with content) in the tree; nothing when sway did
// not answer or the answer is not JSON.
std::optional<std::vector<SwayView>> sway_views(const SwayServer& sway);
std::optional<std::vector<SwayView>> parse_sway_views(const std::string& tree_json);
// The first view with that title, nothing when there is none.
std::optional<SwayView> sway_view_titled(const SwayServer& sway, const std::string& title);

}  // namespace wayland_test
