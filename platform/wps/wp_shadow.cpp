// WPShadow: a link to another object. Shadows are symbolic links in the
// host folder that shows them, so they are file-system objects too (their
// real name is the link's), and one whose target is gone shadows nothing.
#include <iterator>

#include "wps/shell_classes.h"

extern "C" {
WPShadowClassDataStructure WPShadowClassData;
somCClassDataStructure WPShadowCClassData;
}

namespace os2::wps {

namespace {

WPObject* SOMLINK wpshadow_wpQueryShadowedObject(WPShadow* self, BOOL) {
  return with_node(self, static_cast<WPObject*>(nullptr),
                   [](ObjectStore& store, ObjectNode& node) { return face_of(store.shadowed(node)); });
}

const somNewMethod kNewMethods[] = {
    {"wpQueryShadowedObject", "::WPShadow::wpQueryShadowedObject", SOM_PROC(wpshadow_wpQueryShadowedObject)},
};

}  // namespace

}  // namespace os2::wps

extern "C" SOMClass* SOMLINK WPShadowNewClass(LONG majorVersion, LONG minorVersion) {
  using namespace os2::wps;
  if (!WPFileSystemNewClass(1, 2)) return nullptr;
  static somStaticClassInfo sci =
      make_class_info({"WPShadow", "WPFileSystem", 0, kNewMethods, std::size(kNewMethods), nullptr, 0, nullptr,
                       &WPShadowClassData, &WPShadowCClassData});
  return somBuildClass(1, &sci, majorVersion, minorVersion);
}
