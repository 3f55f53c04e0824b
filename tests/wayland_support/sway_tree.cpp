// See sway_tree.h.
#include "sway_tree.h"

#include "desktop/wayland/json_reader.h"
#include "sway_server.h"

namespace wayland_test {

namespace {

using os2::desktop::wayland::Json;

// Turns sway's JSON tree into a flat list of views: sway_views fetches the tree, parse_sway_views
// parses it, and collect walks it depth first, adding a node before its children and the "nodes"
// children before the floating ones. sway_view_titled fetches a fresh tree on each call and takes
// the first match in that order.
void collect(const Json& node, std::vector<SwayView>& out) {
  const Json* pid = node.field("pid");
  // A node without a numeric pid adds no view, but its children are still walked.
  if (pid && pid->kind == Json::Kind::kNumber) {
    SwayView v;
    v.con_id = node.integer("id");
    v.title = node.string("name");
    v.app_id = node.string("app_id");
    v.pid = static_cast<int64_t>(pid->number);
    v.focused = node.flag("focused");
    v.visible = node.flag("visible");
    v.urgent = node.flag("urgent");
    if (const Json* rect = node.field("rect")) {
      v.x = static_cast<int32_t>(rect->integer("x")), v.y = static_cast<int32_t>(rect->integer("y"));
      v.width = static_cast<int32_t>(rect->integer("width")), v.height = static_cast<int32_t>(rect->integer("height"));
    }
    out.push_back(v);
  }
  for (const char* children : {"nodes", "floating_nodes"})
    if (const Json* list = node.field(children))
      for (const Json& child : list->items) collect(child, out);
}

}  // namespace

std::optional<std::vector<SwayView>> parse_sway_views(const std::string& tree_json) {
  auto root = os2::desktop::wayland::parse_json(tree_json);
  // Unreadable JSON gives nullopt, while a tree without views gives an empty list, so callers can
  // tell the two apart.
  if (!root) return std::nullopt;
  std::vector<SwayView> out;
  collect(*root, out);
  return out;
}

std::optional<std::vector<SwayView>> sway_views(const SwayServer& sway) {
  auto tree = sway.message("-t get_tree -r");
  if (!tree) return std::nullopt;
  return parse_sway_views(*tree);
}

std::optional<SwayView> sway_view_titled(const SwayServer& sway, const std::string& title) {
  auto views = sway_views(sway);
  if (!views) return std::nullopt;
  for (const SwayView& v : *views)
    if (v.title == title) return v;
  return std::nullopt;
}

}  // namespace wayland_test
