// How the classes open views. The shell host installs an opener that makes
// folder views as PM frame windows and hands data files to the Desktop's
// launcher; without one (a process that only hosts the store) no view
// opens.
#pragma once

#include "os2/base.h"

namespace os2::wps {

struct ObjectNode;

class ViewOpener {
 public:
  virtual ~ViewOpener() = default;
  // Opens `view` of `object`: the new view's frame window; NULLHANDLE when
  // nothing opened or the view is no window of this process (a data file
  // handed to its application).
  virtual HWND open_view(ObjectNode& object, ULONG view) = 0;
  // Brings an open view's frame to the front.
  virtual void resurface(HWND frame) = 0;
};

void set_view_opener(ViewOpener* opener);
ViewOpener* view_opener();

}  // namespace os2::wps
