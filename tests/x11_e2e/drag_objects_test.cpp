// An object dragged out of the shell host's folder view onto the Objects
// page's list lands there as the object it is: the host's view drags its
// container record (PM's drag button, X's right button), the drag crosses
// to Quenvale through XDND as the layer's own items, and the page finds
// the object through HObjectFromID. The object here is a shadow (a link),
// which the page resolves, so the list shows the linked file's name.
#include "quenvale_in_process.h"  // first: Xlib's macros break GoogleTest

#include <X11/Xlib.h>

#include <fstream>

#include "engine_state.h"
#include "notebook.h"
#include "notebook_ids.h"
#include "wps/host_client.h"
#include "wps/path_bridge.h"

namespace qv_e2e {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

TEST_F(QuenvaleInProcessTest, ObjectDraggedFromAHostFolderViewLandsInTheObjectList) {
  fs::path folder_path = m_dir / "Links", target = m_dir / "Notes.txt";
  fs::create_directories(folder_path);
  std::ofstream(target) << "notes\n";
  fs::create_symlink(target, folder_path / "Notes link");
  ASSERT_EQ(run({TOLVANE, "i"}), 1);  // TOLVANE always ends with 1
  pid_t host = spawn({WPSHOST});
  ASSERT_GT(host, 0);
  m_children.push_back(host);

  // The folder opens as a view of the host, listing the link on its first line.
  std::string folder_name = os2::wps::os2_name_of(folder_path).value_or("");
  HOBJECT folder = NULLHANDLE;
  ASSERT_TRUE(pump_until([&] { return (folder = os2::wps::client_query_object(folder_name.c_str())) != NULLHANDLE; },
                         20s));
  ASSERT_TRUE(os2::wps::client_set_object_data(folder, "OPEN=DEFAULT"));
  unsigned long view = 0;
  ASSERT_TRUE(pump_until([&] { return (view = client_of_pid(host)) != 0; }, 20s));
  // The user puts the view beside the notebook through the window
  // manager. Its first line lies below its border and title bar (no
  // decorations: the X window is PM's frame).
  Rect frame;
  ASSERT_TRUE(pump_until([&] {
    XMoveResizeWindow(display(), view, 100, 100, 400, 300);
    XSync(display(), False);
    frame = frame_of(view);
    return frame.width == 400 && frame.height == 300;
  }));
  dwell();
  int top = static_cast<int>(WinQuerySysValue(HWND_DESKTOP, SV_CYSIZEBORDER) +
                             WinQuerySysValue(HWND_DESKTOP, SV_CYTITLEBAR));
  int from_x = frame.x + 40, from_y = frame.y + top + 9;

  // The Objects page is showing; the pointer takes the line there.
  HWND notebook = WinWindowFromID(ClientWindow, ID_NOTEBOOK);
  WinSendMsg(notebook, BKM_TURNTOPAGE, MPFROMLONG(PageTable[PAGE_OBJECTS].pageId), 0);
  HWND box = item(PAGE_OBJECTS, ID_OBJECTLIST);
  ASSERT_TRUE(pump_until([&] { return WinIsWindowVisible(box); }));
  auto [to_x, to_y] = middle_of(box);
  move_pointer(from_x, from_y);
  dwell();
  press_button(3, true);
  dwell();
  constexpr int kSteps = 20;
  for (int i = 1; i <= kSteps; ++i) {
    move_pointer(from_x + (to_x - from_x) * i / kSteps, from_y + (to_y - from_y) * i / kSteps);
    pump_until([] { return false; }, 40ms);
  }
  pump_until([] { return false; }, 300ms);  // the last position answered
  press_button(3, false);

  std::string expected = os2::wps::os2_name_of(target).value_or("?");
  EXPECT_TRUE(pump_until([&] { return !object_list().empty(); }, 20s));
  EXPECT_EQ(object_list(), std::vector<std::string>{expected});
}

}  // namespace
}  // namespace qv_e2e
