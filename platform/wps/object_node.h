// The shell's state of one awake object. Each node has a SOM face (an
// instance of WPFolder, WPDataFile or WPShadow, or of a class that replaces
// one of them) whose WPObject instance data points back here. Nodes are
// owned by the ObjectStore and live until it ends, so a pointer to one that
// another thread borrowed never dangles; a node whose file went away is
// only unlinked from its folder.
#pragma once

#include <cstddef>
#include <filesystem>
#include <list>
#include <string>
#include <vector>

#include "os2/wps.h"


namespace os2::wps {

enum class ObjectKind { DataFile, Folder, Shadow };

// A use-list entry: the USEITEM header and, for USAGE_OPENVIEW, its view.
// Callers find the view right after the header, as (PVIEWITEM)(item + 1).
struct UseEntry {
  USEITEM use{};
  VIEWITEM view{};
};
static_assert(offsetof(UseEntry, view) == sizeof(USEITEM), "a view item must follow its use item");

struct ObjectNode {
  ObjectKind kind = ObjectKind::DataFile;
  std::filesystem::path host_path;  // the file, directory or (for a shadow) the link
  std::string title;
  ObjectNode* folder = nullptr;        // the containing folder, once asked for
  std::vector<ObjectNode*> contents;   // a folder's objects, in the order shown
  ULONG folder_flags = 0;              // FOI_* bits
  ULONG default_view = CLSDEFAULTVIEW; // the object's own choice of default view
  std::list<UseEntry> use_list;        // std::list: items keep their address
  SOMAny* face = nullptr;              // the SOM object
};

}  // namespace os2::wps
