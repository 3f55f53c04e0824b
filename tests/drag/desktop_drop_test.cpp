// Files dropped from the Desktop reach the window under the point as a drag
// of the layer's own: DM_DRAGOVER, then DM_DROP when the window accepts,
// DM_DRAGLEAVE when it refuses; the drag information is gone afterwards.
#include <map>
#include <string>
#include <vector>

#include "pm/drag/item_wire.h"
#include "pm_fixture.h"
#include "temp_tree.h"

namespace {

// Drops files and moves drags over two child windows through the memory desktop, then checks what
// the windows heard. target_proc records the drag messages in g_seen and answers DM_DRAGOVER from
// g_answers or g_answer; the tests compare g_seen, and the desktop's record of the drag, with what
// they expect. The window procedure cannot reach the fixture, so this state is global and SetUp
// resets it. Windows hear of a drag while the queue is pumped: drop_on and drag_to pump by
// themselves, but a test that calls desk() directly must pump before it checks.
constexpr const char* kTargetClass = "DragTestTarget";

// What a target saw of one DM_* message, read through the Drg calls as a
// real target reads it.
struct SeenItem {
  ULONG id;
  std::string type, rmf, container, source;
  USHORT supported_ops;
};
struct Seen {
  HWND hwnd;
  ULONG msg;
  USHORT operation = 0;
  std::vector<SeenItem> items;
};

std::vector<Seen> g_seen;
// Address of the block in the latest message, kept after the handler is done with it. Tests use it
// to ask whether the block still exists, and whether two messages carried the same one.
PDRAGINFO g_last_info = nullptr;
USHORT g_answer = DOR_DROP;
std::map<HWND, USHORT> g_answers;  // per window, over g_answer

std::string str(HSTR h) {
  char buffer[300];
  DrgQueryStrName(h, sizeof buffer, buffer);
  return buffer;
}

// Copies names into strings of its own, because the string handles do not outlive the drag. The
// access taken here is given back before returning. If access is refused, the message is still
// recorded, with operation 0 and no items, so a test sees that it arrived.
Seen read_drag(HWND hwnd, ULONG msg, PDRAGINFO info) {
  Seen seen{hwnd, msg};
  g_last_info = info;
  if (!DrgAccessDraginfo(info)) return seen;
  seen.operation = info->usOperation;
  for (ULONG i = 0; i < DrgQueryDragitemCount(info); ++i) {
    PDRAGITEM item = DrgQueryDragitemPtr(info, i);
    seen.items.push_back({item->ulItemID, str(item->hstrType), str(item->hstrRMF), str(item->hstrContainerName),
                          str(item->hstrSourceName), item->fsSupportedOps});
  }
  DrgFreeDraginfo(info);
  return seen;
}

MRESULT EXPENTRY target_proc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  switch (msg) {
    case DM_DRAGOVER:
      g_seen.push_back(read_drag(hwnd, msg, static_cast<PDRAGINFO>(PVOIDFROMMP(mp1))));
      // The reply packs the drop answer in the low half and the operation in the high half.
      // count() comes first because a bare g_answers[hwnd] would insert a 0 for a window without
      // an answer of its own, and that 0 would then hide g_answer.
      return MRFROM2SHORT(g_answers.count(hwnd) ? g_answers[hwnd] : g_answer, DO_COPY);
    case DM_DROP:
    case DM_DRAGLEAVE:
      g_seen.push_back(read_drag(hwnd, msg, static_cast<PDRAGINFO>(PVOIDFROMMP(mp1))));
      return nullptr;
  }
  return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

class DesktopDrop : public pmtest::PmTest {
 protected:
  void SetUp() override {
    PmTest::SetUp();
    ASSERT_TRUE(WinRegisterClass(hab, kTargetClass, target_proc, 0, 0));
    g_seen.clear();
    g_last_info = nullptr;
    g_answer = DOR_DROP;
    g_answers.clear();
    frame = make_frame("Drop here", FCF_TITLEBAR, &client);
    WinSetWindowPos(frame, HWND_TOP, 100, 100, 400, 300, SWP_MOVE | SWP_SIZE | SWP_SHOW);
    // The children lie side by side in the client, x 20 to 140 here and 200 to 320 for the other,
    // so a point inside one is never inside the other.
    target = WinCreateWindow(client, kTargetClass, "", WS_VISIBLE, 20, 20, 120, 80, client, HWND_TOP, 7, nullptr,
                             nullptr);
    other = WinCreateWindow(client, kTargetClass, "", WS_VISIBLE, 200, 20, 120, 80, client, HWND_TOP, 8, nullptr,
                            nullptr);
    pmtest::pump(hab);
  }
  void TearDown() override {
    // Destroying the frame takes the client and both children with it, so they need no calls of
    // their own.
    WinDestroyWindow(frame);
    PmTest::TearDown();
  }

  // Drops host files on the middle of `hwnd`, with the shift keys given.
  void drop_on(HWND hwnd, std::vector<std::string> paths, uint32_t modifiers = 0) {
    // The centre of a 120 by 80 child, in its own coordinates. It must change along with the sizes
    // in SetUp.
    POINTL p{60, 40};
    WinMapWindowPoints(hwnd, HWND_DESKTOP, &p, 1);
    desk().set_modifiers(modifiers);
    desk().user_drop(surface(), p.x, p.y, std::move(paths));
    pmtest::pump(hab);
    // The keys stay down until the pump has delivered the drop, then are released so that a later
    // drop in the same test starts without them.
    desk().set_modifiers(0);
  }
  // The middle of `hwnd` on the desktop.
  static POINTL middle_of(HWND hwnd) {
    POINTL p{60, 40};
    WinMapWindowPoints(hwnd, HWND_DESKTOP, &p, 1);
    return p;
  }
  // Another program's drag moves over `hwnd`; gives the position's number.
  uint64_t drag_to(uint64_t drag, HWND hwnd) {
    POINTL p = middle_of(hwnd);
    uint64_t sequence = desk().user_drag_to(drag, surface(), p.x, p.y);
    pmtest::pump(hab);
    return sequence;
  }
  os2::desktop::MemoryDesktop::DragRecord record(uint64_t drag) { return desk().drag_record(drag).value(); }
  // Finds the frame's surface by its title, which must match the one SetUp gives to make_frame.
  // Gives 0 when no surface has it.
  os2::desktop::WindowId surface() const {
    for (auto id : desk().surfaces())
      if (desk().surface(id)->info.title == "Drop here") return id;
    return 0;
  }
  static std::vector<ULONG> messages() {
    std::vector<ULONG> out;
    for (const Seen& s : g_seen) out.push_back(s.msg);
    return out;
  }

  testtree::TempTree tree;
  HWND frame = 0, client = 0, target = 0, other = 0;
};

TEST_F(DesktopDrop, TwoFilesReachTheChildUnderThePoint) {
  auto a = tree.file("docs/a.txt");
  auto b = tree.file("docs/Sub Folder/B.Data");
  drop_on(target, {a.string(), b.string()});

  // Two files make one drag with two items, so each message comes once and not once per file.
  ASSERT_EQ(messages(), (std::vector<ULONG>{DM_DRAGOVER, DM_DROP}));
  for (const Seen& s : g_seen) {
    SCOPED_TRACE(s.msg);
    EXPECT_EQ(s.hwnd, target);
    EXPECT_EQ(s.operation, DO_DEFAULT);
    ASSERT_EQ(s.items.size(), 2u);
    // Ids count up from 0 in the order of the paths. Each path is split after its last separator:
    // the second file gives the container ending in "\Sub Folder\" and the source name "B.Data",
    // with spaces and case kept.
    const std::string docs = testtree::TempTree::on_c(tree.root() / "docs");
    const SeenItem expected[] = {
        {0, "UNKNOWN", "<DRM_OS2FILE,DRF_UNKNOWN>", docs + "\\", "a.txt", DO_COPYABLE | DO_MOVEABLE},
        {1, "UNKNOWN", "<DRM_OS2FILE,DRF_UNKNOWN>", docs + "\\Sub Folder\\", "B.Data", DO_COPYABLE | DO_MOVEABLE},
    };
    for (size_t i = 0; i < 2; ++i) {
      EXPECT_EQ(s.items[i].id, expected[i].id);
      EXPECT_EQ(s.items[i].type, expected[i].type);
      EXPECT_EQ(s.items[i].rmf, expected[i].rmf);
      EXPECT_EQ(s.items[i].container, expected[i].container);
      EXPECT_EQ(s.items[i].source, expected[i].source);
      EXPECT_EQ(s.items[i].supported_ops, expected[i].supported_ops);
    }
  }
  // The drag is over: its information and strings are gone.
  EXPECT_FALSE(DrgAccessDraginfo(g_last_info));
}

TEST_F(DesktopDrop, RefusedDragOverGetsLeaveAndNoDrop) {
  for (USHORT answer : {USHORT{DOR_NODROP}, USHORT{DOR_NEVERDROP}, USHORT{DOR_NODROPOP}}) {
    SCOPED_TRACE(answer);
    // messages() lists everything recorded, so each round has to start from an empty list.
    g_seen.clear();
    g_answer = answer;
    drop_on(other, {tree.file("x.txt").string()});
    EXPECT_EQ(messages(), (std::vector<ULONG>{DM_DRAGOVER, DM_DRAGLEAVE}));
    ASSERT_FALSE(g_seen.empty());
    EXPECT_EQ(g_seen[0].hwnd, other);
    EXPECT_FALSE(DrgAccessDraginfo(g_last_info));
  }
}

TEST_F(DesktopDrop, CtrlMakesItACopy) {
  drop_on(target, {tree.file("x.txt").string()}, os2::desktop::kCtrl);
  ASSERT_EQ(g_seen.size(), 2u);
  EXPECT_EQ(g_seen[0].operation, DO_COPY);
  EXPECT_EQ(g_seen[1].operation, DO_COPY);
}

TEST_F(DesktopDrop, FolderNamesThroughTheDriveTable) {
  auto docs = tree.folder("docs");
  testtree::TempTree::map_drive("D", docs);
  drop_on(target, {tree.file("docs/Letters/l1.txt").string(), tree.file("docs/top.txt").string()});
  ASSERT_EQ(g_seen.size(), 2u);
  ASSERT_EQ(g_seen[0].items.size(), 2u);
  EXPECT_EQ(g_seen[0].items[0].container, "D:\\Letters\\");
  EXPECT_EQ(g_seen[0].items[1].container, "D:\\");  // a drive's root keeps its single backslash
  EXPECT_EQ(g_seen[0].items[1].source, "top.txt");
}

TEST_F(DesktopDrop, DisabledWindowTakesNothing) {
  WinEnableWindow(target, FALSE);
  drop_on(target, {tree.file("x.txt").string()});
  EXPECT_TRUE(g_seen.empty());
  // The target is enabled again first, so the second drop shows that a disabled frame alone is
  // enough to keep drops from its enabled child.
  WinEnableWindow(target, TRUE);
  WinEnableWindow(frame, FALSE);  // as under a modal dialog
  drop_on(target, {tree.file("x.txt").string()});
  EXPECT_TRUE(g_seen.empty());
}

// ---- Drags of another program, position by position ----

using os2::desktop::DragContent;
using os2::desktop::DropAction;

TEST_F(DesktopDrop, EachPositionIsAnsweredByTheWindowUnderIt) {
  g_answers[other] = DOR_NEVERDROP;
  // The second part of the content is empty: the other program offers files only, with no items of
  // its own.
  uint64_t drag = desk().user_drag_begin(DragContent{{tree.file("x.txt").string()}, {}});

  uint64_t first = drag_to(drag, target);
  // The record carries the number of the position it answers, which shows that the answer checked
  // next belongs to this move and not to an earlier one.
  EXPECT_EQ(record(drag).sequence, first);
  EXPECT_EQ(record(drag).answer, DropAction::kCopy);
  PDRAGINFO info = g_last_info;

  drag_to(drag, other);  // the pointer moves on: the first window hears it leave
  EXPECT_EQ(record(drag).answer, DropAction::kNone);
  drag_to(drag, target);
  EXPECT_EQ(record(drag).answer, DropAction::kCopy);

  // The first move gives target a DM_DRAGOVER. The second gives target the leave and other a
  // DM_DRAGOVER, and the third does the reverse. The window that refused still hears the leave.
  ASSERT_EQ(messages(), (std::vector<ULONG>{DM_DRAGOVER, DM_DRAGLEAVE, DM_DRAGOVER, DM_DRAGLEAVE, DM_DRAGOVER}));
  const HWND order[] = {target, target, other, other, target};
  for (size_t i = 0; i < g_seen.size(); ++i) EXPECT_EQ(g_seen[i].hwnd, order[i]) << i;
  EXPECT_EQ(g_last_info, info);  // one drag information block for the whole drag
  // The block is still alive between positions. The access gained by the check is given back at
  // once, so that the test holds none when the drag ends.
  EXPECT_TRUE(DrgAccessDraginfo(info) && DrgFreeDraginfo(info));

  desk().user_drag_leave(drag);
  pmtest::pump(hab);
  EXPECT_EQ(messages().back(), ULONG{DM_DRAGLEAVE});
  EXPECT_FALSE(DrgAccessDraginfo(info));
  EXPECT_FALSE(record(drag).finished);
}

TEST_F(DesktopDrop, DropGoesOnlyWhereTheLastAnswerWasDrop) {
  struct Case {
    USHORT answer;
    ULONG last_message;
    bool finished;
  };
  for (Case c : {Case{DOR_DROP, DM_DROP, true}, Case{DOR_NODROP, DM_DRAGLEAVE, false},
                 Case{DOR_NEVERDROP, DM_DRAGLEAVE, false}}) {
    SCOPED_TRACE(c.answer);
    g_seen.clear();
    g_answer = c.answer;
    uint64_t drag = desk().user_drag_begin(DragContent{{tree.file("x.txt").string()}, {}});
    drag_to(drag, target);
    EXPECT_EQ(record(drag).answer, c.answer == DOR_DROP ? DropAction::kCopy : DropAction::kNone);
    desk().user_drag_drop(drag);
    pmtest::pump(hab);
    // The other program drops in all three cases. After a refusal the window hears that drop as a
    // leave, and the drag is not recorded as finished.
    EXPECT_EQ(messages(), (std::vector<ULONG>{DM_DRAGOVER, c.last_message}));
    EXPECT_EQ(record(drag).finished, c.finished);
    EXPECT_FALSE(DrgAccessDraginfo(g_last_info));
  }
}

TEST_F(DesktopDrop, AnAnswerChangedAfterTheLastPositionStillDecides) {
  // The window accepted, then refused at the next position: the drop is
  // refused, as the other program was last told.
  uint64_t drag = desk().user_drag_begin(DragContent{{tree.file("x.txt").string()}, {}});
  drag_to(drag, target);
  g_answer = DOR_NODROP;
  drag_to(drag, target);
  desk().user_drag_drop(drag);
  pmtest::pump(hab);
  // The same window is asked anew for each position, with no leave in between, which is how its
  // changed answer gets noticed.
  EXPECT_EQ(messages(), (std::vector<ULONG>{DM_DRAGOVER, DM_DRAGOVER, DM_DRAGLEAVE}));
  EXPECT_EQ(record(drag).finished, false);
}

TEST_F(DesktopDrop, NothingNamedMeansNoDropWithoutAskingAnyWindow) {
  // No drive holds the file, and the items of another process are
  // malformed: no window hears of the drag, and the answer is no.
  std::string items = os2::pm::drag::serialize_drag({0, {{7, 0, 0, 0, 0, "T", "<DRM_OBJECT,DRF_OBJECT>"}}}).value();
  items.pop_back();  // a byte short
  // Files alone or items alone can start a drag, as other tests here show, so both parts have to
  // be unusable.
  uint64_t drag = desk().user_drag_begin(DragContent{{"/"}, items});
  drag_to(drag, target);
  EXPECT_EQ(record(drag).answer, DropAction::kNone);
  desk().user_drag_drop(drag);
  pmtest::pump(hab);
  EXPECT_TRUE(g_seen.empty());
  EXPECT_EQ(record(drag).finished, false);
}

TEST_F(DesktopDrop, ItemsOfAnotherProcessArriveAsTheySent) {
  namespace wire = os2::pm::drag;
  wire::WireDrag sent{DO_DEFAULT,
                      {{0x10042, DC_CONTAINER, DO_COPYABLE | DO_LINKABLE, 3, -4, "Folder", "<DRM_OBJECT,DRF_OBJECT>",
                        "C:\\Desktop\\", "Letters", ""},
                       {0x10043, 0, DO_COPYABLE, 0, 0, "Plain Text", "(DRM_OS2FILE,DRM_OBJECT)x(DRF_UNKNOWN)",
                        "C:\\home\\", "a.txt", "a.txt"}}};
  // Files come too, for programs that know no items: the items win.
  uint64_t drag =
      desk().user_drag_begin(DragContent{{tree.file("x.txt").string()}, wire::serialize_drag(sent).value()});
  drag_to(drag, target);
  ASSERT_EQ(g_seen.size(), 1u);
  const auto& items = g_seen[0].items;
  // The one file would have given a single item with id 0. Two items, with ids that are not list
  // positions, show that the sender's own were used.
  ASSERT_EQ(items.size(), 2u);
  for (size_t i = 0; i < 2; ++i) {
    EXPECT_EQ(items[i].id, sent.items[i].item_id);
    EXPECT_EQ(items[i].type, sent.items[i].type);
    EXPECT_EQ(items[i].rmf, sent.items[i].rmf);
    EXPECT_EQ(items[i].container, sent.items[i].container);
    EXPECT_EQ(items[i].source, sent.items[i].source);
    EXPECT_EQ(items[i].supported_ops, sent.items[i].supported_ops);
  }
  desk().user_drag_leave(drag);
  pmtest::pump(hab);
}

TEST_F(DesktopDrop, DisabledWindowIsNotAsked) {
  WinEnableWindow(target, FALSE);
  uint64_t drag = desk().user_drag_begin(DragContent{{tree.file("x.txt").string()}, {}});
  drag_to(drag, target);
  EXPECT_EQ(record(drag).answer, DropAction::kNone);
  EXPECT_TRUE(g_seen.empty());
  desk().user_drag_drop(drag);
  pmtest::pump(hab);
  // Not even a DM_DRAGLEAVE: the window never heard the drag arrive, so it has nothing to be told
  // about its end.
  EXPECT_TRUE(g_seen.empty());
  EXPECT_EQ(record(drag).finished, false);
}

}  // namespace
