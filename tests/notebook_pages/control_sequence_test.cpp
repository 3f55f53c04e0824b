// What a page says to its controls, in order. A refresh: the six trigger
// boxes first (506, 507, 508, 503, 504, 505), then the entry's own
// controls, and on the Window List page the float buttons asked last. A
// drop: each item is added and the list written back before the next.
#include "message_log.h"
#include "objects_fixture.h"

namespace pages_test {
namespace {

const char* ControlMessage(ULONG msg) {
  switch (msg) {
    case BM_SETCHECK: return "BM_SETCHECK";
    case BM_QUERYCHECK: return "BM_QUERYCHECK";
    case LM_DELETEALL: return "LM_DELETEALL";
    case LM_INSERTITEM: return "LM_INSERTITEM";
    case LM_SELECTITEM: return "LM_SELECTITEM";
    case LM_SEARCHSTRING: return "LM_SEARCHSTRING";
    case LM_QUERYITEMCOUNT: return "LM_QUERYITEMCOUNT";
  }
  return nullptr;  // not one the refresh is judged by
}

class ControlSequence : public ObjectsTest {
 protected:
  void TearDown() override {
    pmtest::MessageLog::instance().stop();
    ObjectsTest::TearDown();
  }
  // "id message" for the control messages to the given controls while the
  // action runs.
  template <typename Action>
  std::vector<std::string> Sequence(HWND page, const std::vector<ULONG>& ids, Action action) {
    auto& log = pmtest::MessageLog::instance();
    log.start();  // forgets earlier names
    for (ULONG id : ids) log.name(Item(page, id), std::to_string(id));
    action();
    log.stop();
    std::vector<std::string> out;
    for (const pmtest::Logged& e : log.named_entries()) {
      const char* name = ControlMessage(e.msg);
      if (name != nullptr) out.push_back(log.role_of(e.hwnd) + " " + name);
    }
    log.clear();
    return out;
  }
};

TEST_F(ControlSequence, WindowListPage) {
  AddProgram("Editor");
  HWND windowList = WindowListPage();
  SetList(&At(200).titles[0], {"Editor"});
  SetList(&At(200).substrings[0], {"mail"});
  const std::vector<std::string> expected = {
      "506 BM_SETCHECK",     "507 BM_SETCHECK",     "508 BM_SETCHECK",    "503 BM_SETCHECK",
      "504 BM_SETCHECK",     "505 BM_SETCHECK",     "500 BM_SETCHECK",    "501 BM_SETCHECK",
      "502 BM_SETCHECK",     "300 LM_SELECTITEM",   "300 LM_SEARCHSTRING", "300 LM_SELECTITEM",
      "403 LM_DELETEALL",    "403 LM_INSERTITEM",   "209 BM_QUERYCHECK",  "210 BM_QUERYCHECK",
  };
  WinSendMsg(ClientWindow, WM_COMMAND, MPFROMSHORT(DLG_WINDOWLIST), 0);
  WinSendMsg(windowList, WM_COMMAND, MPFROMSHORT(ID_REFRESH_SWITCHLIST), 0);
  std::vector<ULONG> ids = {506, 507, 508, 503, 504, 505, 500, 501, 502, 209, 210, 300, 403};
  EXPECT_EQ(Sequence(windowList, ids, [&] { WinSendMsg(windowList, UM_REFRESH, 0, 0); }), expected);
}

TEST_F(ControlSequence, ObjectsPage) {
  const std::vector<std::string> expected = {
      "506 BM_SETCHECK", "507 BM_SETCHECK", "508 BM_SETCHECK", "503 BM_SETCHECK",
      "504 BM_SETCHECK", "505 BM_SETCHECK", "300 LM_DELETEALL",
  };
  std::vector<ULONG> ids = {506, 507, 508, 503, 504, 505, 300};
  EXPECT_EQ(Sequence(page, ids, [&] { WinSendMsg(page, UM_REFRESH, 0, 0); }), expected);
}

TEST_F(ControlSequence, DropOfThreeFiles) {
  const std::vector<std::string> expected = {
      "300 LM_INSERTITEM", "300 LM_QUERYITEMCOUNT", "300 LM_INSERTITEM",
      "300 LM_QUERYITEMCOUNT", "300 LM_INSERTITEM", "300 LM_QUERYITEMCOUNT",
  };
  std::vector<ULONG> ids = {300};
  auto drop = [&] { Drop({{kFileRmf, "C:\\d\\", "1"}, {kFileRmf, "C:\\d\\", "2"}, {kFileRmf, "C:\\d\\", "3"}}); };
  EXPECT_EQ(Sequence(page, ids, drop), expected);
  EXPECT_EQ(Handles(Entry()).size(), 3u);
}

}  // namespace
}  // namespace pages_test
