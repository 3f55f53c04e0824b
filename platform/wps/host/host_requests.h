// What the shell host does for each request of host_protocol.h; runs on
// the host's PM thread.
#pragma once

#include "os2/win.h"
#include "wps/folder_views.h"
#include "wps/host_server.h"
#include "wps/object_store.h"

namespace os2::wps {

class HostRequests {
 public:
  HostRequests(ObjectStore& store, FolderViews& views, HMQ hmq) : m_store(store), m_views(views), m_hmq(hmq) {}

  ULONG handle(const HostCall& call);

 private:
  ULONG record_of(ObjectNode& object);

  ObjectStore& m_store;
  FolderViews& m_views;
  HMQ m_hmq;  // the PM thread's queue, which a stop request ends
};

}  // namespace os2::wps
