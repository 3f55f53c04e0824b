// The shell host's views: a folder's contents view is a PM frame window of
// this process, listed in the switch list under the folder's title, with
// one container record per object it shows; a data file opens in its
// application through the Desktop's launcher, and the running program is
// the file's OPEN_RUNNING view, listed by its application handle (HAPP).
// Closing a view (from its frame, or on request) takes its item off the
// object's use list through the method table, so a class library's
// wpDeleteFromObjUseList runs.
//
// All calls come on the thread that made `hab` (the host's PM thread).
#pragma once

#include "os2/win.h"
#include "wps/object_node.h"
#include "wps/view_opener.h"

namespace os2::wps {

class FolderViews : public ViewOpener {
 public:
  explicit FolderViews(HAB hab);
  ~FolderViews() override;

  HWND open_view(ObjectNode& object, ULONG view) override;
  void resurface(HWND frame) override;

  // Closes the view whose frame is `frame`; false when it is none of ours.
  // A running program's view (its application handle) only loses its item.
  bool close_view(HWND frame);
  // A view's frame is being destroyed by someone else: its use item goes.
  void forget_view(HWND frame);
  // Closes every open view of `object`; the number closed.
  ULONG close_views(ObjectNode& object);
  // The number of open views (use items of type USAGE_OPENVIEW) of `object`.
  ULONG count_views(ObjectNode& object);

 private:
  HWND open_folder(ObjectNode& folder, ULONG view);
  bool drop_use_item(LHANDLE view);
  HAPP start_program(ObjectNode& file);
  bool launch(ObjectNode& file);
  void resurface_program(HAPP program);

  HAB m_hab;
};

}  // namespace os2::wps
