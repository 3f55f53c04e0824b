// See desktop_drop.h. Installed as the PM input code's drop handler when
// the library loads.
#include "pm/drag/desktop_drop.h"

#include <filesystem>
#include <system_error>

#include "desktop/desktop.h"
#include "dos/paths.h"
#include "pm/desktop_input.h"
#include "pm/drag/draginfo_registry.h"
#include "pm/drag/string_handles.h"

namespace os2::pm::drag {

namespace fs = std::filesystem;

namespace {

constexpr const char* kFileRmf = "<DRM_OS2FILE,DRF_UNKNOWN>";
constexpr const char* kUnknownType = "UNKNOWN";

// A disabled window, or one inside a disabled window (the owner of a
// modal dialog), takes no drop.
bool takes_input(HWND hwnd) {
  for (HWND h = hwnd; h && h != HWND_DESKTOP; h = WinQueryWindow(h, QW_PARENT))
    if (!WinIsWindowEnabled(h)) return false;
  return true;
}

DRAGITEM make_item(const DroppedFile& file, ULONG index) {
  DRAGITEM item{};
  item.ulItemID = index;
  item.hstrType = add_string(kUnknownType);
  item.hstrRMF = add_string(kFileRmf);
  item.hstrContainerName = add_string(file.container);
  item.hstrSourceName = add_string(file.name);
  item.hstrTargetName = add_string(file.name);
  item.fsControl = file.folder ? DC_CONTAINER : 0;
  item.fsSupportedOps = DO_COPYABLE | DO_MOVEABLE;
  return item;
}

USHORT drop_operation() {
  return (desktop::desktop().pointer().modifiers & desktop::kCtrl) ? DO_COPY : DO_DEFAULT;
}

// The drag information of the files that have OS/2 names; null when none has.
PDRAGINFO build_draginfo(HWND target, POINTL point, const std::vector<std::string>& host_paths) {
  std::vector<DroppedFile> files;
  for (const auto& path : host_paths)
    if (auto file = dropped_file(path)) files.push_back(std::move(*file));
  if (files.empty()) return nullptr;
  PDRAGINFO info = DraginfoRegistry::instance().allocate(static_cast<ULONG>(files.size()), SourceKind::kLayer);
  if (!info) return nullptr;
  WinMapWindowPoints(target, HWND_DESKTOP, &point, 1);
  info->usOperation = drop_operation();
  info->hwndSource = HWND_DESKTOP;
  info->xDrop = static_cast<SHORT>(point.x);
  info->yDrop = static_cast<SHORT>(point.y);
  for (ULONG i = 0; i < files.size(); ++i) *DraginfoRegistry::instance().item(info, i) = make_item(files[i], i);
  return info;
}

// The drag is over: its strings go with it (the layer is the source).
void end_drag(PDRAGINFO info) {
  auto& registry = DraginfoRegistry::instance();
  for (ULONG i = 0, n = registry.item_count(info); i < n; ++i) {
    const DRAGITEM& item = *registry.item(info, i);
    for (HSTR h : {item.hstrType, item.hstrRMF, item.hstrContainerName, item.hstrSourceName, item.hstrTargetName})
      delete_string(h);
  }
  registry.release_layer_source(info);
}

const bool g_installed = (set_drop_handler(deliver_dropped_files), true);

}  // namespace

std::optional<DroppedFile> dropped_file(const std::string& host_path) {
  std::error_code error;
  fs::path path = fs::absolute(fs::path(host_path), error).lexically_normal();
  if (error) return std::nullopt;
  if (!path.has_filename()) path = path.parent_path();  // "dir/" names the folder dir
  if (!path.has_filename()) return std::nullopt;        // the root itself
  auto folder = os2_path_from_host(path.parent_path());
  if (!folder) return std::nullopt;
  DroppedFile file;
  file.container = *folder;
  if (file.container.empty() || file.container.back() != '\\') file.container += '\\';
  file.name = path.filename().string();
  file.folder = fs::is_directory(path, error);
  return file;
}

void deliver_dropped_files(HWND target, POINTL point, const std::vector<std::string>& host_paths) {
  if (!takes_input(target)) return;
  PDRAGINFO info = build_draginfo(target, point, host_paths);
  if (!info) return;
  MRESULT answer = WinSendMsg(target, DM_DRAGOVER, MPFROMP(info), MPFROM2SHORT(info->xDrop, info->yDrop));
  if (SHORT1FROMMR(answer) == DOR_DROP)
    WinSendMsg(target, DM_DROP, MPFROMP(info), nullptr);
  else
    WinSendMsg(target, DM_DRAGLEAVE, MPFROMP(info), nullptr);
  end_drag(info);
}

}  // namespace os2::pm::drag
