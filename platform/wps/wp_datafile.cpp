// WPDataFile: a file that opens in its application. Its only difference
// from WPFileSystem is its class's default view (M_WPObject answers
// OPEN_RUNNING for it); the view opener hands it to the Desktop.
#include "wps/shell_classes.h"

extern "C" {
WPDataFileClassDataStructure WPDataFileClassData;
somCClassDataStructure WPDataFileCClassData;
}

extern "C" SOMClass* SOMLINK WPDataFileNewClass(LONG majorVersion, LONG minorVersion) {
  using namespace os2::wps;
  if (!WPFileSystemNewClass(1, 2)) return nullptr;
  static somStaticClassInfo sci = make_class_info({"WPDataFile", "WPFileSystem", 0, nullptr, 0, nullptr, 0, nullptr,
                                                   &WPDataFileClassData, &WPDataFileCClassData});
  return somBuildClass(1, &sci, majorVersion, minorVersion);
}
