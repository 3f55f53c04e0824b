// A file dragged from another program (the project's XDND source stands in
// for a file manager) and dropped on the Objects page's list lands there.
#include "quenvale_in_process.h"  // first: Xlib's macros break GoogleTest

#include <sys/wait.h>

#include <fstream>

#include "engine_state.h"
#include "notebook.h"
#include "notebook_ids.h"

namespace qv_e2e {
namespace {

namespace fs = std::filesystem;

class DropOnObjectsPage : public QuenvaleInProcessTest {
 protected:
  // Runs the drag source onto the object list's middle while the program
  // pumps its queue: its exit status (0 dropped and accepted).
  int drag_onto_list(const std::string& uri) {
    HWND notebook = WinWindowFromID(ClientWindow, ID_NOTEBOOK);
    WinSendMsg(notebook, BKM_TURNTOPAGE, MPFROMLONG(PageTable[PAGE_OBJECTS].pageId), 0);
    HWND box = item(PAGE_OBJECTS, ID_OBJECTLIST);
    EXPECT_TRUE(pump_until([&] { return WinIsWindowVisible(box); }));
    auto [x, y] = middle_of(box);
    pid_t source = spawn({XDND_SOURCE, std::to_string(x), std::to_string(y), uri});
    int status = -1;
    EXPECT_TRUE(pump_until([&] { return waitpid(source, &status, WNOHANG) == source; }));
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  std::vector<std::string> items() {
    HWND box = item(PAGE_OBJECTS, ID_OBJECTLIST);
    std::vector<std::string> out;
    SHORT n = SHORT1FROMMR(WinSendMsg(box, LM_QUERYITEMCOUNT, 0, 0));
    for (SHORT i = 0; i < n; ++i) {
      char text[300] = {};
      WinSendMsg(box, LM_QUERYITEMTEXT, MPFROM2SHORT(i, sizeof text), MPFROMP(text));
      out.emplace_back(text);
    }
    return out;
  }
};

TEST_F(DropOnObjectsPage, DroppedFileLandsInTheObjectList) {
  fs::path note = m_dir / "dropped note.txt";
  std::ofstream(note) << "x";
  EXPECT_EQ(drag_onto_list("file://" + m_dir.string() + "/dropped%20note.txt"), 0);
  auto list = items();
  ASSERT_EQ(list.size(), 1u);
  EXPECT_NE(list[0].find("dropped note.txt"), std::string::npos) << list[0];
}

TEST_F(DropOnObjectsPage, RemoteFileIsRefusedAndNothingLands) {
  EXPECT_EQ(drag_onto_list("file://elsewhere/etc/hosts"), 1);
  EXPECT_TRUE(items().empty());
}

}  // namespace
}  // namespace qv_e2e
