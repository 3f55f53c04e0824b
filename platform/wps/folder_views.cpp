// Folder views and launching; see folder_views.h.
#include "wps/folder_views.h"

#include <cstdlib>
#include <vector>

#include "desktop/desktop.h"
#include "os2/drg.h"
#include "pm/app_switch.h"
#include "pm/drag/layer_drag.h"
#include "wps/contents_view.h"
#include "wps/shell_classes.h"

namespace os2::wps {

namespace {

constexpr const char* kViewClass = "WPS.FolderContents";
constexpr ULONG kFrameFlags = FCF_TITLEBAR | FCF_SYSMENU | FCF_SIZEBORDER | FCF_MINMAX | FCF_TASKLIST | FCF_SHELLPOSITION;

FolderViews* g_views = nullptr;  // the views of this process, for the window procedure

// ---- Dragging objects out of the view ----------------------------------------
// PM's drag button is button 2: a drag starts once the pointer moved a few
// pixels with it held, from the line it went down on.

constexpr LONG kDragStart = 4;  // pixels of motion that make a press a drag
constexpr const char* kObjectRmf = "<DRM_OBJECT,DRF_OBJECT>";
constexpr const char* kFileObjectRmf = "<DRM_OBJECT,DRF_OBJECT>,<DRM_OS2FILE,DRF_UNKNOWN>";

struct Press {
  HWND client = NULLHANDLE;  // NULLHANDLE: no press that may become a drag
  POINTL at{};
};
Press g_press;
bool g_dragging = false;  // DrgDrag dispatches messages: no second drag meanwhile

// The drag item of one object shown in the view: its record, and for a
// file-system object also its file.
DRAGITEM object_item(HWND client, ObjectNode& node, uint32_t record) {
  DRAGITEM item{};
  item.hwndItem = client;
  item.ulItemID = record;
  item.hstrType = DrgAddStrHandle("UNKNOWN");
  item.fsControl = node.kind == ObjectKind::Folder ? DC_CONTAINER : 0;
  item.fsSupportedOps = DO_COPYABLE | DO_MOVEABLE | DO_LINKABLE;
  auto file = node.kind == ObjectKind::Shadow ? std::nullopt : pm::drag::dropped_file(node.host_path.string());
  item.hstrRMF = DrgAddStrHandle(file ? kFileObjectRmf : kObjectRmf);
  item.hstrContainerName = DrgAddStrHandle(file ? file->container.c_str() : "");
  item.hstrSourceName = DrgAddStrHandle(file ? file->name.c_str() : node.title.c_str());
  item.hstrTargetName = DrgAddStrHandle(file ? file->name.c_str() : node.title.c_str());
  return item;
}

// The drag information for the object on the line at `at`; null when no
// object is shown there.
PDRAGINFO drag_info_at(HWND client, POINTL at) {
  ObjectNode* node = object_at(client, at);
  ObjectStore* store = current_store();
  if (!node || !store) return nullptr;
  PDRAGINFO info = DrgAllocDraginfo(1);
  if (!info) return nullptr;
  std::lock_guard lock(store->mutex());
  DRAGITEM item = object_item(client, *node, store->records().record_of(node, WinQueryWindow(client, QW_PARENT)));
  DrgSetDragitem(info, &item, sizeof item, 0);
  return info;
}

void drag_from(HWND client, POINTL at) {
  PDRAGINFO info = drag_info_at(client, at);
  if (!info) return;
  g_dragging = true;
  DrgDrag(client, info, nullptr, 0, VK_BUTTON2, nullptr);
  g_dragging = false;
  DrgDeleteDraginfoStrHandles(info);
  DrgFreeDraginfo(info);
}

void pointer_moved(HWND client, MPARAM mp1) {
  if (g_press.client != client || g_dragging) return;
  LONG dx = SHORT1FROMMP(mp1) - g_press.at.x, dy = SHORT2FROMMP(mp1) - g_press.at.y;
  if (std::abs(dx) < kDragStart && std::abs(dy) < kDragStart) return;
  g_press.client = NULLHANDLE;
  drag_from(client, g_press.at);
}

MRESULT EXPENTRY contents_proc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  switch (msg) {
    case WM_PAINT:
      paint_contents(hwnd);
      return nullptr;
    case WM_BUTTON2DOWN:
      g_press = {hwnd, POINTL{SHORT1FROMMP(mp1), SHORT2FROMMP(mp1)}};
      return WinDefWindowProc(hwnd, msg, mp1, mp2);
    case WM_BUTTON2UP:
      g_press.client = NULLHANDLE;
      return WinDefWindowProc(hwnd, msg, mp1, mp2);
    case WM_MOUSEMOVE:
      pointer_moved(hwnd, mp1);
      return WinDefWindowProc(hwnd, msg, mp1, mp2);
    case WM_BUTTON1DOWN:
    case WM_BUTTON1DBLCLK:
    case WM_CHAR:
      if (contents_input(hwnd, msg, mp1, mp2)) return MRFROMLONG(TRUE);
      return WinDefWindowProc(hwnd, msg, mp1, mp2);
    case WM_CLOSE:
      // Closing the view, not the shell: the default would quit the host.
      if (g_views) g_views->close_view(WinQueryWindow(hwnd, QW_PARENT));
      return nullptr;
    case WM_DESTROY:
      forget_contents(hwnd);
      if (g_views) g_views->forget_view(WinQueryWindow(hwnd, QW_PARENT));
      return WinDefWindowProc(hwnd, msg, mp1, mp2);
    default:
      return WinDefWindowProc(hwnd, msg, mp1, mp2);
  }
}

}  // namespace

FolderViews::FolderViews(HAB hab) : m_hab(hab) {
  WinRegisterClass(hab, kViewClass, contents_proc, CS_SIZEREDRAW, 0);
  g_views = this;
}

FolderViews::~FolderViews() {
  if (g_views == this) g_views = nullptr;
}

HWND FolderViews::open_view(ObjectNode& object, ULONG view) {
  if (object.kind == ObjectKind::Folder && (view == OPEN_CONTENTS || view == OPEN_TREE))
    return open_folder(object, view);
  if (object.kind == ObjectKind::DataFile && view == OPEN_RUNNING) launch(object);
  return NULLHANDLE;
}

HWND FolderViews::open_folder(ObjectNode& folder, ULONG view) {
  ObjectStore* store = current_store();
  if (!store || !folder.face) return NULLHANDLE;
  _wpPopulate(folder.face, 0, nullptr, FALSE);  // through the table: a subclass may fill its own way
  ULONG flags = kFrameFlags;
  HWND client = NULLHANDLE;
  HWND frame = WinCreateStdWindow(HWND_DESKTOP, 0, &flags, kViewClass, folder.title.c_str(), WS_VISIBLE, NULLHANDLE, 0,
                                  &client);
  if (!frame) return NULLHANDLE;
  store->add_open_view(folder, VIEWITEM{view, frame, 0, client, 0});
  store->sync_records(folder, frame);
  WinSetWindowPos(frame, HWND_TOP, 0, 0, 0, 0, SWP_SHOW | SWP_ZORDER | SWP_ACTIVATE);
  WinSetFocus(HWND_DESKTOP, client);  // the keys go to the objects at once
  return frame;
}

// Starts the file's program: its application handle, 0 when it failed.
HAPP FolderViews::start_program(ObjectNode& file) {
  std::optional<uint32_t> pid = desktop::desktop().launch(file.host_path.string());
  return pid ? pm::add_application(*pid) : 0;
}

// The started program becomes the file's running view, so that the agent
// (and a second opening) can reach its window through the switch list.
bool FolderViews::launch(ObjectNode& file) {
  HAPP program = start_program(file);
  if (!program) return false;
  if (ObjectStore* store = current_store())
    store->add_open_view(file, VIEWITEM{OPEN_RUNNING, program, 0, NULLHANDLE, 0});
  return true;
}

void FolderViews::resurface(HWND view) {
  if (pm::is_application(view)) return resurface_program(view);
  WinSetWindowPos(view, HWND_TOP, 0, 0, 0, 0, SWP_SHOW | SWP_RESTORE | SWP_ZORDER | SWP_ACTIVATE);
}

// A program with a window comes to the front through its switch entry; one
// that shows none (it ended, or never showed one) is started anew. The
// view item stays and names the new start: whoever holds the item (the
// shell's wpViewObject) reads the new handle from it.
void FolderViews::resurface_program(HAPP program) {
  if (HSWITCH entry = WINHSWITCHFROMHAPP(program)) {
    WinSwitchToProgram(entry);
    return;
  }
  ObjectStore* store = current_store();
  ObjectNode* file = store ? store->object_of_view(program) : nullptr;
  if (!file) return;
  std::lock_guard lock(store->mutex());
  for (PVIEWITEM item = store->find_view_item(*file, VIEW_ANY, nullptr); item;
       item = store->find_view_item(*file, VIEW_ANY, item)) {
    if (item->handle != program) continue;
    if (HAPP started = start_program(*file)) {
      item->handle = started;
      pm::remove_application(program);
    }
    return;
  }
}

bool FolderViews::close_view(HWND view) {
  if (!drop_use_item(view)) return false;
  // A running program is not ours to close: only its view item goes.
  if (!pm::is_application(view)) WinDestroyWindow(view);
  return true;
}

void FolderViews::forget_view(HWND frame) { drop_use_item(frame); }

// Takes the view's item off its object's use list, through the method
// table, and its records (or its application handle) with it; false when
// no object has that view.
bool FolderViews::drop_use_item(LHANDLE view) {
  ObjectStore* store = current_store();
  ObjectNode* node = store ? store->object_of_view(view) : nullptr;
  if (!node) return false;
  for (PUSEITEM item = store->find_use_item(*node, USAGE_OPENVIEW, nullptr); item;
       item = store->find_use_item(*node, USAGE_OPENVIEW, item)) {
    if (reinterpret_cast<PVIEWITEM>(item + 1)->handle != view) continue;
    _wpDeleteFromObjUseList(node->face, item);
    break;
  }
  if (pm::is_application(view))
    pm::remove_application(view);
  else
    store->records().remove_view(view);
  return true;
}

ULONG FolderViews::close_views(ObjectNode& object) {
  ObjectStore* store = current_store();
  if (!store) return 0;
  std::vector<HWND> frames;
  for (PVIEWITEM item = store->find_view_item(object, VIEW_ANY, nullptr); item;
       item = store->find_view_item(object, VIEW_ANY, item))
    frames.push_back(item->handle);
  ULONG closed = 0;
  for (HWND frame : frames) closed += close_view(frame) ? 1 : 0;
  return closed;
}

ULONG FolderViews::count_views(ObjectNode& object) {
  ObjectStore* store = current_store();
  ULONG count = 0;
  for (PUSEITEM item = store ? store->find_use_item(object, USAGE_OPENVIEW, nullptr) : nullptr; item;
       item = store->find_use_item(object, USAGE_OPENVIEW, item))
    ++count;
  return count;
}

}  // namespace os2::wps
