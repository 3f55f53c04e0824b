// The object store; see object_store.h.
#include "wps/object_store.h"

#include <algorithm>
#include <atomic>
#include <system_error>

#include "dos/system_dirs.h"
#include "wps/path_bridge.h"
#include "core/text_fold.h"

namespace os2::wps {

namespace fs = std::filesystem;

namespace {

// Borrowed, not owned: the store clears it in its destructor. Atomic because any thread may look
// the store up.
std::atomic<ObjectStore*> g_current{nullptr};

// The angle brackets belong to the key; from_name looks ids up with them still on.
constexpr const char* kDesktopId = "<WP_DESKTOP>";

ObjectKind kind_at(const fs::path& path, std::error_code& error) {
  // Asks about the link itself. Following it would report the target's kind, and no shadow would
  // ever be found.
  auto status = fs::symlink_status(path, error);
  // The kind returned here means nothing; callers test the error first.
  if (error) return ObjectKind::DataFile;
  if (fs::is_symlink(status)) return ObjectKind::Shadow;
  if (fs::is_directory(status)) return ObjectKind::Folder;
  return ObjectKind::DataFile;
}

// Entries of a directory as a folder shows them: by name, without regard to
// case, and without the host's hidden dot files.
std::vector<fs::path> listed_entries(const fs::path& dir, std::error_code& error) {
  std::vector<fs::path> entries;
  for (fs::directory_iterator it(dir, error), end; !error && it != end; it.increment(error)) {
    std::string name = it->path().filename().string();
    if (!name.empty() && name[0] != '.') entries.push_back(it->path());
  }
  std::sort(entries.begin(), entries.end(), [](const fs::path& a, const fs::path& b) {
    return core::folded(a.filename().string()) < core::folded(b.filename().string());
  });
  return entries;
}

}  // namespace

ObjectStore* current_store() { return g_current.load(); }
void set_current_store(ObjectStore* store) { g_current.store(store); }

ULONG view_mask_bit(ULONG view) {
  switch (view) {
    case OPEN_CONTENTS: return VIEW_CONTENTS;
    case OPEN_SETTINGS: return VIEW_SETTINGS;
    case OPEN_RUNNING: return VIEW_RUNNING;
    case OPEN_TREE: return VIEW_TREE;
    // All views without a bit of their own share VIEW_OTHER, so a mask cannot tell them apart.
    default: return VIEW_OTHER;
  }
}

ObjectStore::ObjectStore(FaceMaker faces) : m_faces(std::move(faces)) {}

ObjectStore::~ObjectStore() {
  if (current_store() == this) set_current_store(nullptr);
  auto release = [this](ObjectNode& node) {
    if (node.face && m_faces.release) m_faces.release(node.face);
  };
  for (auto& [path, node] : m_nodes) release(*node);
  for (auto& node : m_retired) release(*node);
}

bool ObjectStore::start() {
  std::lock_guard lock(m_mutex);
  // Handles are loaded first because the desktop's handle is looked up further down.
  m_handles.load();
  m_drives.watch(system_directory());
  std::error_code error;
  // Normalized so that it equals the key wake_locked files the node under; desktop() looks it up
  // by this path as it is.
  m_desktop_path = (system_directory() / "Desktop").lexically_normal();
  // The error is not tested here: if the directory could not be made, waking it fails and start
  // returns false.
  fs::create_directories(m_desktop_path, error);
  ObjectNode* desktop = wake_locked(m_desktop_path);
  if (!desktop) return false;
  desktop->title = "Desktop";
  HOBJECT handle = handle_of(*desktop);
  if (handle == 0) return false;
  // Written only when the id is new or names another handle, so an ordinary start changes nothing.
  if (m_handles.object_id(kDesktopId) != handle) m_handles.set_object_id(kDesktopId, handle);
  return true;
}

ObjectNode* ObjectStore::desktop() {
  std::lock_guard lock(m_mutex);
  auto it = m_nodes.find(m_desktop_path);
  return it == m_nodes.end() ? nullptr : it->second.get();
}

ObjectNode* ObjectStore::wake(const fs::path& host_path) {
  std::lock_guard lock(m_mutex);
  return wake_locked(host_path);
}

ObjectNode* ObjectStore::wake_locked(const fs::path& host_path) {
  fs::path key = host_path.lexically_normal();
  if (!key.has_filename() && key != key.root_path()) key = key.parent_path();  // "dir/" is "dir"
  if (auto it = m_nodes.find(key); it != m_nodes.end()) {
    if (still_there(*it->second)) return it->second.get();
    retire_locked(it);  // gone, or replaced by another kind of object: wake what is there now
  }
  std::error_code error;
  ObjectKind kind = kind_at(key, error);
  if (error) return nullptr;
  auto node = std::make_unique<ObjectNode>();
  node->kind = kind;
  node->host_path = key;
  node->title = key.has_filename() ? key.filename().string() : m_drives.os2_name_of(key).value_or(key.string());
  ObjectNode* raw = node.get();
  m_nodes.emplace(key, std::move(node));
  if (m_faces.make) raw->face = m_faces.make(*raw);
  return raw;
}

bool ObjectStore::still_there(const ObjectNode& node) {
  std::error_code error;
  ObjectKind kind = kind_at(node.host_path, error);
  return !error && kind == node.kind;
}

void ObjectStore::retire_locked(std::map<fs::path, std::unique_ptr<ObjectNode>>::iterator it) {
  ObjectNode& node = *it->second;
  if (node.folder) {
    remove_from_contents(*node.folder, node);
    node.folder = nullptr;
  }
  m_retired.push_back(std::move(it->second));
  m_nodes.erase(it);
}

ObjectNode* ObjectStore::from_record(uint32_t record_id) {
  std::lock_guard lock(m_mutex);
  ObjectNode* node = m_records.object_of(record_id);
  if (!node) return nullptr;
  return wake_locked(node->host_path) == node ? node : nullptr;
}

ObjectNode* ObjectStore::from_handle(HOBJECT handle) {
  auto path = m_handles.path_of(handle);
  if (!path) return nullptr;
  return wake(*path);
}

ObjectNode* ObjectStore::from_name(std::string_view name) {
  // An unknown id gives null and is not tried as a path. "<>" is too short to be an id and goes on
  // to the path lookup.
  if (name.size() > 2 && name.front() == '<' && name.back() == '>') {
    auto handle = m_handles.object_id(std::string(name));
    return handle ? from_handle(*handle) : nullptr;
  }
  auto path = m_drives.host_path_of(name);
  return path ? wake(*path) : nullptr;
}

// The handle belongs to the path, not to the node's address, which is how it can outlive the
// process.
HOBJECT ObjectStore::handle_of(ObjectNode& object) { return m_handles.handle_for(object.host_path); }

ObjectNode* ObjectStore::folder_of(ObjectNode& object) {
  std::lock_guard lock(m_mutex);
  // The parent is looked up once and kept; populate sets the same field for the children it lists.
  if (object.folder) return object.folder;
  fs::path parent = object.host_path.parent_path();
  if (parent == object.host_path) return nullptr;  // a drive's root
  object.folder = wake_locked(parent);
  return object.folder;
}

ObjectNode* ObjectStore::shadowed(ObjectNode& shadow) {
  if (shadow.kind != ObjectKind::Shadow) return nullptr;
  std::error_code error;
  // Follows one link only, so a shadow of a shadow gives the inner shadow.
  fs::path target = fs::read_symlink(shadow.host_path, error);
  if (error) return nullptr;
  // A relative link counts from the link's own directory, not the process's: "../y" in
  // "/d/Desktop" becomes "/d/Desktop/../y", which wake reduces to "/d/y".
  if (target.is_relative()) target = shadow.host_path.parent_path() / target;
  if (!fs::exists(target, error)) return nullptr;  // a shadow that points nowhere
  return wake(target);
}

std::optional<std::string> ObjectStore::real_name(const ObjectNode& object, bool qualified) {
  // Taken from the path, not the title, which can differ.
  if (!qualified) return object.host_path.filename().string();
  return m_drives.os2_name_of(object.host_path);
}

bool ObjectStore::populate(ObjectNode& folder, PopulateMode mode) {
  std::lock_guard lock(m_mutex);
  if (folder.kind != ObjectKind::Folder) return false;
  // A full fill also satisfies a request for folders only, but not the reverse: asking for All
  // after FoldersOnly reads the directory again. Once the flag is set, later changes on disk are
  // not picked up here.
  bool filled = (folder.folder_flags & FOI_POPULATEDWITHALL) ||
                (mode == PopulateMode::FoldersOnly && (folder.folder_flags & FOI_POPULATEDWITHFOLDERS));
  if (filled) return true;
  std::error_code error;
  auto entries = listed_entries(folder.host_path, error);
  if (error) return false;
  // Built aside, so a failed listing leaves the folder's old contents and flags untouched.
  std::vector<ObjectNode*> contents;
  for (const auto& entry : entries) {
    ObjectNode* child = wake_locked(entry);
    // An entry may vanish between the listing and its waking; it is left out and the rest still
    // count.
    if (!child || (mode == PopulateMode::FoldersOnly && child->kind != ObjectKind::Folder)) continue;
    child->folder = &folder;
    contents.push_back(child);
  }
  folder.contents = std::move(contents);
  folder.folder_flags |= (mode == PopulateMode::All) ? (FOI_POPULATEDWITHALL | FOI_POPULATEDWITHFOLDERS)
                                                     : FOI_POPULATEDWITHFOLDERS;
  // Has to follow the new contents, since open views are matched against them.
  refresh_views_of(folder);
  return true;
}

// Unlinks only: the node stays awake and the file is not touched. The object's records in this
// folder go with it, so open views stop showing it.
bool ObjectStore::remove_from_contents(ObjectNode& folder, ObjectNode& object) {
  std::lock_guard lock(m_mutex);
  auto it = std::find(folder.contents.begin(), folder.contents.end(), &object);
  if (it == folder.contents.end()) return false;
  folder.contents.erase(it);
  m_records.remove_object(&object, &folder);
  return true;
}

UseEntry& ObjectStore::add_open_view(ObjectNode& object, const VIEWITEM& view) {
  std::lock_guard lock(m_mutex);
  // The list never moves its entries, so the returned reference, and pointers callers hold to
  // other items, stay good until that entry is deleted.
  UseEntry& entry = object.use_list.emplace_back();
  entry.use.type = USAGE_OPENVIEW;
  entry.view = view;
  // Keep the items' own links in step with the list, for callers that walk them.
  UseEntry* previous = nullptr;
  for (auto& item : object.use_list) {
    if (previous) previous->use.pNext = &item.use;
    previous = &item;
  }
  entry.use.pNext = nullptr;
  return entry;
}

// Pass null to start and the last result to go on. An `after` that is no longer in the list gives
// null, so fetch the next item before deleting the current one.
PUSEITEM ObjectStore::find_use_item(ObjectNode& object, ULONG type, PUSEITEM after) {
  std::lock_guard lock(m_mutex);
  bool past = (after == nullptr);
  for (auto& item : object.use_list) {
    if (!past) {
      past = (&item.use == after);
      continue;
    }
    if (item.use.type == type) return &item.use;
  }
  return nullptr;
}

// Walks like find_use_item, over open views only. `after` need not match the mask itself.
PVIEWITEM ObjectStore::find_view_item(ObjectNode& object, ULONG view_mask, PVIEWITEM after) {
  std::lock_guard lock(m_mutex);
  bool past = (after == nullptr);
  for (auto& item : object.use_list) {
    if (item.use.type != USAGE_OPENVIEW) continue;
    if (!past) {
      past = (&item.view == after);
      continue;
    }
    if (view_mask & view_mask_bit(item.view.view)) return &item.view;
  }
  return nullptr;
}

bool ObjectStore::delete_use_item(ObjectNode& object, PUSEITEM use) {
  std::lock_guard lock(m_mutex);
  auto it = std::find_if(object.use_list.begin(), object.use_list.end(),
                         [use](const UseEntry& item) { return &item.use == use; });
  if (it == object.use_list.end()) return false;
  // Done before the erase, because the view's handle is read from the entry.
  if (it->use.type == USAGE_OPENVIEW) m_records.remove_view(it->view.handle);
  auto next = object.use_list.erase(it);
  // Closes the gap in the callers' links: in A, B, C, deleting B points A at C, deleting C ends
  // the chain at B, and deleting A leaves nothing to mend.
  if (next != object.use_list.begin()) std::prev(next)->use.pNext = next == object.use_list.end() ? nullptr : &next->use;
  return true;
}

ObjectNode* ObjectStore::object_of_view(HWND frame) {
  std::lock_guard lock(m_mutex);
  auto has_view = [frame](const ObjectNode& node) {
    for (auto& item : node.use_list)
      if (item.use.type == USAGE_OPENVIEW && item.view.handle == frame) return true;
    return false;
  };
  for (auto& [path, node] : m_nodes)
    if (has_view(*node)) return node.get();
  // A view stays open when its folder is deleted, until the user closes it.
  for (auto& node : m_retired)
    if (has_view(*node)) return node.get();
  return nullptr;
}

// Brings records in line with contents in two passes: with contents A, C and records for A, B, it
// drops B and adds C. A's record is kept, and a second call changes nothing.
void ObjectStore::sync_records(ObjectNode& folder, HWND view) {
  std::lock_guard lock(m_mutex);
  for (ObjectNode* shown : m_records.objects_in(view))
    if (std::find(folder.contents.begin(), folder.contents.end(), shown) == folder.contents.end())
      m_records.remove_object(shown, &folder);
  for (ObjectNode* child : folder.contents)
    if (m_records.record_of(child, view) == 0) m_records.add(child, &folder, view);
}

// The caller holds the mutex. Only contents views are brought up to date here; other open views of
// the folder are passed over.
void ObjectStore::refresh_views_of(ObjectNode& folder) {
  for (auto& item : folder.use_list)
    if (item.use.type == USAGE_OPENVIEW && item.view.view == OPEN_CONTENTS) sync_records(folder, item.view.handle);
}

}  // namespace os2::wps
