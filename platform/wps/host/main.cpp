// wpshost: the Workplace Shell host process. It builds the shell's classes
// and the registered ones (class_loader), wakes the object store over the
// host file system, serves the object services of other processes
// (host_protocol.h) and shows folder views, until a stop request, SIGTERM,
// SIGINT or SIGHUP ends it. One host runs per user: a second one finds the
// host queue taken and ends at once.
#include <cstdio>

#include "class_loader.h"
#include "host_requests.h"
#include "os2/win.h"
#include "pm/stop_signals.h"
#include "request_mailbox.h"
#include "wps/folder_views.h"
#include "wps/host_server.h"
#include "wps/object_store.h"
#include "wps/shell_classes.h"

namespace {

using namespace os2::wps;

constexpr ULONG UM_HOST_REQUEST = WM_USER + 1;
constexpr const char* kRequestWindowClass = "WPS.HostRequests";

enum ExitCode { kStopped = 0, kNoPm = 2, kNoClasses = 3, kAlreadyRunning = 4, kNoStore = 5 };

// The request window's link to the host, set while the loop runs.
RequestMailbox* g_mailbox = nullptr;
HostRequests* g_requests = nullptr;

MRESULT EXPENTRY request_window_proc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  if (msg == UM_HOST_REQUEST) {
    if (g_mailbox && g_requests) g_mailbox->serve([](const HostCall& call) { return g_requests->handle(call); });
    return nullptr;
  }
  return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

int fail(ExitCode code, const char* why) {
  std::fprintf(stderr, "wpshost: %s\n", why);
  return code;
}

void run_message_loop(HAB hab) {
  QMSG qmsg;
  while (WinGetMsg(hab, &qmsg, NULLHANDLE, 0, 0)) WinDispatchMsg(hab, &qmsg);
}

int run_host(HAB hab, HMQ hmq) {
  if (!build_shell_classes()) return fail(kNoClasses, "the shell's classes could not be built");
  HostServer server;
  if (!server.open()) return fail(kAlreadyRunning, "a shell host is running already");
  load_registered_classes();
  // The store outlives the loop on purpose: a class library's thread (the
  // agent) may still borrow its objects while the process ends.
  static ObjectStore* store = new ObjectStore(shell_faces());
  set_current_store(store);
  if (!store->start()) return fail(kNoStore, "the desktop folder could not be made");
  FolderViews views(hab);
  set_view_opener(&views);
  WinRegisterClass(hab, kRequestWindowClass, request_window_proc, 0, 0);
  HWND request_window = WinCreateWindow(HWND_OBJECT, kRequestWindowClass, "", 0, 0, 0, 0, 0, NULLHANDLE, HWND_TOP,
                                        0, nullptr, nullptr);
  RequestMailbox mailbox(request_window, UM_HOST_REQUEST);
  HostRequests requests(*store, views, hmq);
  g_mailbox = &mailbox;
  g_requests = &requests;
  server.start([&mailbox](const HostCall& call) { return mailbox.call(call); });
  os2::pm::watch_stop_signals(hmq);

  run_message_loop(hab);

  mailbox.close();
  server.stop();
  store->save_handles();
  g_mailbox = nullptr;
  g_requests = nullptr;
  set_view_opener(nullptr);
  WinDestroyWindow(request_window);
  return kStopped;
}

}  // namespace

int main() {
  os2::pm::block_stop_signals();
  HAB hab = WinInitialize(0);
  HMQ hmq = hab ? WinCreateMsgQueue(hab, 0) : NULLHANDLE;
  if (!hmq) return fail(kNoPm, "PM could not be initialised");
  int code = run_host(hab, hmq);
  WinDestroyMsgQueue(hmq);
  WinTerminate(hab);
  return code;
}
