// WPFolder: a directory of the host, filled with its objects on demand.
#include <iterator>

#include "wps/shell_classes.h"

extern "C" {
// Defines the SOM class for directories: filling them, reading and setting their flags, and taking
// objects out of their contents. Every method goes through with_node to the folder's node and
// returns FALSE or 0 when there is none. The flags live in the node and are touched under the
// store's mutex.
WPFolderClassDataStructure WPFolderClassData;
somCClassDataStructure WPFolderCClassData;
}

namespace os2::wps {

namespace {

BOOL SOMLINK wpfolder_wpPopulate(WPFolder* self, ULONG, PSZ, BOOL folders_only) {
  return with_node(self, BOOL{FALSE}, [&](ObjectStore& store, ObjectNode& node) -> BOOL {
    return store.populate(node, folders_only ? PopulateMode::FoldersOnly : PopulateMode::All);
  });
}

ULONG SOMLINK wpfolder_wpQueryFldrFlags(WPFolder* self) {
  return with_node(self, ULONG{0}, [](ObjectStore& store, ObjectNode& node) {
    // The value is copied out while the lock is held, so a concurrent wpSetFldrFlags cannot change
    // it halfway.
    std::lock_guard lock(store.mutex());
    return node.folder_flags;
  });
}

BOOL SOMLINK wpfolder_wpSetFldrFlags(WPFolder* self, ULONG flags) {
  return with_node(self, BOOL{FALSE}, [&](ObjectStore& store, ObjectNode& node) -> BOOL {
    std::lock_guard lock(store.mutex());
    // Replaces the whole word: setting 4 over 3 leaves 4, not 7. A caller that adds one flag has
    // to query, combine and set, and the lock does not span those separate calls.
    node.folder_flags = flags;
    return TRUE;
  });
}

BOOL SOMLINK wpfolder_wpDeleteFromContent(WPFolder* self, WPObject* object) {
  return with_node(self, BOOL{FALSE}, [&](ObjectStore& store, ObjectNode& node) -> BOOL {
    // with_node has resolved only the folder; the object needs its own lookup, and one without a
    // node gives FALSE.
    ObjectNode* content = node_of(object);
    return content && store.remove_from_contents(node, *content);
  });
}

const somNewMethod kNewMethods[] = {
    {"wpPopulate", "::WPFolder::wpPopulate", SOM_PROC(wpfolder_wpPopulate)},
    {"wpQueryFldrFlags", "::WPFolder::wpQueryFldrFlags", SOM_PROC(wpfolder_wpQueryFldrFlags)},
    {"wpSetFldrFlags", "::WPFolder::wpSetFldrFlags", SOM_PROC(wpfolder_wpSetFldrFlags)},
    {"wpDeleteFromContent", "::WPFolder::wpDeleteFromContent", SOM_PROC(wpfolder_wpDeleteFromContent)},
};

}  // namespace

}  // namespace os2::wps

extern "C" SOMClass* SOMLINK WPFolderNewClass(LONG majorVersion, LONG minorVersion) {
  using namespace os2::wps;
  // Builds the chain from the root, since WPFileSystemNewClass in turn builds WPObject.
  if (!WPFileSystemNewClass(1, 2)) return nullptr;
  static somStaticClassInfo sci =
      make_class_info({"WPFolder", "WPFileSystem", 0, kNewMethods, std::size(kNewMethods), nullptr, 0, nullptr,
                       &WPFolderClassData, &WPFolderCClassData});
  return somBuildClass(1, &sci, majorVersion, minorVersion);
}
