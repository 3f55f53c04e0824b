// Helpers for the Objects page's cases: drag information as a drag source
// builds it, the file dialog's scripted user, the desktop drop of host
// files, and the object list's pop-up menu found on the screen.
#pragma once

#include <string>
#include <vector>

#include "pages_fixture.h"
#include "pm/filedlg/file_dialog_script.h"

namespace pages_test {

// Rendering mechanisms a drag item may offer.
inline constexpr const char* kFileRmf = "<DRM_OS2FILE,DRF_UNKNOWN>";
inline constexpr const char* kObjectRmf = "<DRM_OBJECT,DRF_OBJECT>";
inline constexpr const char* kBothRmf = "(DRM_OS2FILE,DRM_OBJECT)x(DRF_UNKNOWN)";
inline constexpr const char* kPrintRmf = "<DRM_PRINT,DRF_TEXT>";

struct DragItemSpec {
  const char* rmf;
  std::string container;  // DRM_OS2FILE: the folder, ending in a backslash
  std::string source;     // DRM_OS2FILE: the file's name
  ULONG itemId = 0;       // DRM_OBJECT: the container record
};

// A drag information block owned as its source owns it.
class DragSource {
 public:
  explicit DragSource(const std::vector<DragItemSpec>& items);
  ~DragSource();
  PDRAGINFO info() const { return m_info; }

 private:
  PDRAGINFO m_info = nullptr;
};

class ObjectsTest : public PagesTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // The ObjectList the page edits now.
  CONFIGBLOCK& Entry() { return At(ObjectsPosition).objects[EditTriggerState]; }
  MRESULT DragOver(const std::vector<DragItemSpec>& items);
  void Drop(const std::vector<DragItemSpec>& items);
  // Host files dropped from outside onto the object list, at its middle.
  void DropFiles(const std::vector<std::string>& paths);

  // The next file dialogs answer so; each request is kept.
  void Answer(os2::pm::FileDialogAnswer answer);
  // The pop-up whose top-left corner lies at the list box point, or 0.
  HWND PopupAt(LONG x, LONG y) const;
  // Clicks a menu item of the pop-up.
  void Choose(HWND popup, USHORT id);

  HWND page = NULLHANDLE, box = NULLHANDLE;
  std::vector<FILEDLG> requests;  // what each file dialog was asked
  std::vector<HWND> owners;       // and the owner it was given
};

}  // namespace pages_test
