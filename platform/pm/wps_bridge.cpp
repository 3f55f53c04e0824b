// Workplace Shell object services reached through PM. Each is one request
// to the shell host (platform/wps/host_client.h); without a running host
// they fail at once.
#include "os2/wps.h"
#include "pm/messages.h"
#include "wps/host_client.h"

extern "C" {

HOBJECT APIENTRY WinQueryObject(PCSZ pszObjectID) {
  HOBJECT handle = os2::wps::client_query_object(pszObjectID);
  return handle ? handle : os2::pm::fail(WPERR_OBJECT_NOT_FOUND, HOBJECT{0});
}

BOOL APIENTRY WinSetObjectData(HOBJECT hObject, PCSZ pszSetupString) {
  return os2::wps::client_set_object_data(hObject, pszSetupString) ? TRUE
                                                                    : os2::pm::fail(WPERR_OBJECT_NOT_FOUND, FALSE);
}

}  // extern "C"
