// The object store: the shell's objects over the host file system. A
// directory is a folder, a symbolic link is a shadow of the object it links
// to, anything else is a data file. The desktop folder is "Desktop" in the
// system directory, with the object id <WP_DESKTOP>. Objects wake on first
// use and stay awake while their file is there; their persistent handles
// come from the HandleStore. An object whose file went away (deleted by any
// program) is no object: the next lookup finds that out, unlinks it from
// its folder and keeps the node aside, so pointers to it stay valid; a file
// that comes back under the same path wakes as a new object with the same
// handle.
//
// One store serves a process (the shell host, or a test); current_store()
// finds it. All methods are thread-safe: the store's mutex is recursive,
// so a class method that calls back into the store from an override
// (FFolder's wpPopulate) does not deadlock. Nothing here calls PM.
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "wps/drive_watch.h"
#include "wps/handle_store.h"
#include "wps/object_node.h"
#include "wps/record_table.h"

namespace os2::wps {

enum class PopulateMode { All, FoldersOnly };

class ObjectStore {
 public:
  // Makes and frees the SOM face of a node.
  struct FaceMaker {
    std::function<SOMAny*(ObjectNode&)> make;
    std::function<void(SOMAny*)> release;
  };

  explicit ObjectStore(FaceMaker faces);
  ~ObjectStore();
  ObjectStore(const ObjectStore&) = delete;
  ObjectStore& operator=(const ObjectStore&) = delete;

  // Creates the desktop folder when missing and reads the handle table.
  bool start();

  ObjectNode* desktop();
  // The object at a host path, woken when needed; null when nothing is there.
  ObjectNode* wake(const std::filesystem::path& host_path);
  ObjectNode* from_handle(HOBJECT handle);
  // The object a live container record shows; null when its file is gone.
  ObjectNode* from_record(uint32_t record_id);
  // A fully qualified OS/2 name or an object id such as "<WP_DESKTOP>".
  ObjectNode* from_name(std::string_view name);
  HOBJECT handle_of(ObjectNode& object);
  // Writes handles handed out since the last save into the system profile
  // (they are safe in a journal before that); the host calls it at stop.
  bool save_handles() { return m_handles.fold(); }

  ObjectNode* folder_of(ObjectNode& object);
  ObjectNode* shadowed(ObjectNode& shadow);
  // The fully qualified OS/2 name, or the bare name when `qualified` is false.
  std::optional<std::string> real_name(const ObjectNode& object, bool qualified);

  bool populate(ObjectNode& folder, PopulateMode mode);
  bool remove_from_contents(ObjectNode& folder, ObjectNode& object);

  // Use list.
  UseEntry& add_open_view(ObjectNode& object, const VIEWITEM& view);
  PUSEITEM find_use_item(ObjectNode& object, ULONG type, PUSEITEM after);
  PVIEWITEM find_view_item(ObjectNode& object, ULONG view_mask, PVIEWITEM after);
  bool delete_use_item(ObjectNode& object, PUSEITEM item);
  // The objects with an open view whose frame is `frame`.
  ObjectNode* object_of_view(HWND frame);

  // Container records of open folder views: a view's records follow the
  // folder's contents.
  void sync_records(ObjectNode& folder, HWND view);
  RecordTable& records() { return m_records; }

  std::recursive_mutex& mutex() { return m_mutex; }

 private:
  ObjectNode* wake_locked(const std::filesystem::path& host_path);
  // Whether an awake node's file is still there, as the same kind of object.
  static bool still_there(const ObjectNode& node);
  // Moves a node whose file went away out of the awake set and its folder.
  void retire_locked(std::map<std::filesystem::path, std::unique_ptr<ObjectNode>>::iterator it);
  void link_contents(ObjectNode& folder, PopulateMode mode);
  void refresh_views_of(ObjectNode& folder);

  FaceMaker m_faces;
  std::recursive_mutex m_mutex;
  HandleStore m_handles;
  DriveWatch m_drives;  // names objects by the drive table without rereading it each time
  RecordTable m_records;
  std::map<std::filesystem::path, std::unique_ptr<ObjectNode>> m_nodes;  // awake objects by host path
  std::vector<std::unique_ptr<ObjectNode>> m_retired;  // objects whose file went away; kept for borrowers
  std::filesystem::path m_desktop_path;
};

ObjectStore* current_store();
void set_current_store(ObjectStore* store);

// Bit of the view mask that selects a view number in the open-view walk.
ULONG view_mask_bit(ULONG view);

}  // namespace os2::wps
