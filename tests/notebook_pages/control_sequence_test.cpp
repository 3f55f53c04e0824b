// What a page's refresh says to its controls, in order: the six trigger
// boxes first (506, 507, 508, 503, 504, 505), then the entry's own
// controls, and on the Window List page the float buttons asked last.
#include "message_log.h"
#include "pages_fixture.h"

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
  }
  return nullptr;  // not one the refresh is judged by
}

class RefreshSequence : public PagesTest {
 protected:
  void TearDown() override {
    pmtest::MessageLog::instance().stop();
    PagesTest::TearDown();
  }
  // "id message" for the control messages to the given controls.
  std::vector<std::string> Refresh(HWND page, std::initializer_list<ULONG> ids) {
    auto& log = pmtest::MessageLog::instance();
    log.start();  // forgets earlier names
    for (ULONG id : ids) log.name(Item(page, id), std::to_string(id));
    WinSendMsg(page, UM_REFRESH, 0, 0);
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

TEST_F(RefreshSequence, WindowListPage) {
  AddProgram("Editor");
  StartPages();
  HWND page = WindowListPage();
  SetList(&At(200).titles[0], {"Editor"});
  SetList(&At(200).substrings[0], {"mail"});
  const std::vector<std::string> expected = {
      "506 BM_SETCHECK",     "507 BM_SETCHECK",     "508 BM_SETCHECK",    "503 BM_SETCHECK",
      "504 BM_SETCHECK",     "505 BM_SETCHECK",     "500 BM_SETCHECK",    "501 BM_SETCHECK",
      "502 BM_SETCHECK",     "300 LM_SELECTITEM",   "300 LM_SEARCHSTRING", "300 LM_SELECTITEM",
      "403 LM_DELETEALL",    "403 LM_INSERTITEM",   "209 BM_QUERYCHECK",  "210 BM_QUERYCHECK",
  };
  EXPECT_EQ(Refresh(page, {506, 507, 508, 503, 504, 505, 500, 501, 502, 209, 210, ID_SWITCHLIST, ID_SUBSTRING_LIST}),
            expected);
}

TEST_F(RefreshSequence, ObjectsPage) {
  StartPages();
  HWND page = ObjectsPage();
  const std::vector<std::string> expected = {
      "506 BM_SETCHECK", "507 BM_SETCHECK", "508 BM_SETCHECK", "503 BM_SETCHECK",
      "504 BM_SETCHECK", "505 BM_SETCHECK", "300 LM_DELETEALL",
  };
  EXPECT_EQ(Refresh(page, {506, 507, 508, 503, 504, 505, ID_OBJECTLIST}), expected);
}

}  // namespace
}  // namespace pages_test
