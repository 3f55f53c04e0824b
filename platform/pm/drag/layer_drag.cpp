// See layer_drag.h.
#include "pm/drag/layer_drag.h"

#include <filesystem>
#include <system_error>
#include <vector>

#include "dos/paths.h"
#include "pm/drag/draginfo_registry.h"
#include "pm/drag/item_wire.h"
#include "pm/drag/string_handles.h"

namespace os2::pm::drag {

namespace fs = std::filesystem;

namespace {

constexpr const char* kFileRmf = "<DRM_OS2FILE,DRF_UNKNOWN>";
constexpr const char* kUnknownType = "UNKNOWN";

WireItem file_item(const DroppedFile& file, ULONG index) {
  WireItem item;
  // The id is the item's position in the finished list, because file_items passes the list's
  // current size. With three paths of which the second lies on no drive, the items get ids 0 and
  // 1, without a gap.
  item.item_id = index;
  item.type = kUnknownType;
  item.rmf = kFileRmf;
  item.container = file.container;
  item.source = file.name;
  item.target = file.name;
  item.control = file.folder ? DC_CONTAINER : 0;
  item.supported_ops = DO_COPYABLE | DO_MOVEABLE;
  return item;
}

// The drive table is read once for the whole drop: a drop brings many
// files, and each read goes to the system profile.
std::vector<WireItem> file_items(const std::vector<std::string>& host_paths) {
  std::vector<WireItem> items;
  // Without paths there is nothing to map, so the drive table is not read.
  if (host_paths.empty()) return items;
  auto drives = drive_table();
  for (const auto& path : host_paths)
    if (auto file = dropped_file(path, drives)) items.push_back(file_item(*file, static_cast<ULONG>(items.size())));
  return items;
}

// The item as this process's targets see it. The other process's window
// handle means nothing here (and could name a window of ours), so the
// item has none.
DRAGITEM make_item(const WireItem& w) {
  DRAGITEM item{};
  item.ulItemID = w.item_id;
  // Each add_string makes a handle that belongs to this item alone; end_layer_drag deletes all
  // five.
  item.hstrType = add_string(w.type);
  item.hstrRMF = add_string(w.rmf);
  item.hstrContainerName = add_string(w.container);
  item.hstrSourceName = add_string(w.source);
  item.hstrTargetName = add_string(w.target);
  item.cxOffset = w.cx_offset;
  item.cyOffset = w.cy_offset;
  item.fsControl = w.control;
  item.fsSupportedOps = w.supported_ops;
  return item;
}

// Sampled once, when the block is built. An operation sent by another process is not used in its
// place.
USHORT ctrl_operation() {
  return (desktop::desktop().pointer().modifiers & desktop::kCtrl) ? DO_COPY : DO_DEFAULT;
}

}  // namespace

std::optional<DroppedFile> dropped_file(const std::string& host_path) {
  return dropped_file(host_path, drive_table());
}

std::optional<DroppedFile> dropped_file(const std::string& host_path, const std::vector<DriveMapping>& drives) {
  std::error_code error;
  // lexically_normal folds "." and ".." in the text alone and follows no symbolic link, so a
  // dropped link keeps its own name and folder.
  fs::path path = fs::absolute(fs::path(host_path), error).lexically_normal();
  if (error) return std::nullopt;
  if (!path.has_filename()) path = path.parent_path();  // "dir/" names the folder dir
  if (!path.has_filename()) return std::nullopt;        // the root itself
  auto folder = os2_path_from_host(path.parent_path(), drives);
  if (!folder) return std::nullopt;
  DroppedFile file;
  file.container = *folder;
  // "C:\home" gains a backslash, while a drive root that already ends in one, "C:\", is left as it
  // is.
  if (file.container.empty() || file.container.back() != '\\') file.container += '\\';
  file.name = path.filename().string();
  // This overload returns false instead of throwing, so a path that cannot be examined is still
  // offered, as a plain file.
  file.folder = fs::is_directory(path, error);
  return file;
}

PDRAGINFO build_layer_draginfo(const desktop::DragContent& content) {
  std::optional<WireDrag> wire;
  if (!content.items.empty()) wire = parse_drag(content.items);
  // Reached for a drag with no serialized items and also when parse_drag refuses them: both fall
  // back to the host files.
  if (!wire) wire = WireDrag{0, file_items(content.paths)};
  if (wire->items.empty()) return nullptr;
  auto& registry = DraginfoRegistry::instance();
  // Allocated before any make_item call, so a failure here leaves no string handles behind.
  PDRAGINFO info = registry.allocate(static_cast<ULONG>(wire->items.size()), SourceKind::kLayer);
  if (!info) return nullptr;
  info->usOperation = ctrl_operation();
  info->hwndSource = HWND_DESKTOP;
  for (ULONG i = 0; i < wire->items.size(); ++i) *registry.item(info, i) = make_item(wire->items[i]);
  return info;
}

void end_layer_drag(PDRAGINFO info) {
  auto& registry = DraginfoRegistry::instance();
  // The count comes from the registry, as allocated, and not from the block's own field, which a
  // target can overwrite.
  for (ULONG i = 0, n = registry.item_count(info); i < n; ++i) {
    const DRAGITEM& item = *registry.item(info, i);
    for (HSTR h : {item.hstrType, item.hstrRMF, item.hstrContainerName, item.hstrSourceName, item.hstrTargetName})
      delete_string(h);
  }
  // Must come last: the loop reads the handles out of the block, and this call may free it.
  registry.release_layer_source(info);
}

// Walks up the parents and stops before the desktop. Both 0 and HWND_DESKTOP give true, so
// target_at rules them out itself.
bool takes_input(HWND hwnd) {
  for (HWND h = hwnd; h && h != HWND_DESKTOP; h = WinQueryWindow(h, QW_PARENT))
    if (!WinIsWindowEnabled(h)) return false;
  return true;
}

// The low word holds the verdict, the high word the operation. With no window under the pointer,
// drag_over passes a null answer, which gives kNone.
desktop::DropAction drop_action(MRESULT answer) {
  if (SHORT1FROMMR(answer) != DOR_DROP) return desktop::DropAction::kNone;
  switch (SHORT2FROMMR(answer)) {
    case DO_MOVE: return desktop::DropAction::kMove;
    case DO_LINK: return desktop::DropAction::kLink;
    // DO_COPY lands here, and so does any other operation, such as DO_DEFAULT.
    default: return desktop::DropAction::kCopy;
  }
}

}  // namespace os2::pm::drag
