// DrgDrag on the memory desktop: the drag follows the pointer from the
// window it started in to another of our windows, which hears it as a drag
// from outside (the items as the source made them, with the record ids),
// and DrgDrag returns once the button is up: HWND_DESKTOP when the target
// took the drop, NULLHANDLE when nothing did.
#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "pm_fixture.h"
#include "temp_tree.h"

namespace {

using namespace std::chrono_literals;

constexpr const char* kClass = "DragSourceTest";

struct Heard {
  HWND hwnd;
  ULONG msg;
  std::vector<std::pair<ULONG, std::string>> items;  // id, rendering string
  std::string source_name;
};
std::vector<Heard> g_heard;
USHORT g_answer = DOR_DROP;

std::string str(HSTR h) {
  char buffer[300] = "";
  DrgQueryStrName(h, sizeof buffer, buffer);
  return buffer;
}

MRESULT EXPENTRY target_proc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  if (msg != DM_DRAGOVER && msg != DM_DROP && msg != DM_DRAGLEAVE) return WinDefWindowProc(hwnd, msg, mp1, mp2);
  auto info = static_cast<PDRAGINFO>(PVOIDFROMMP(mp1));
  Heard heard{hwnd, msg, {}, {}};
  if (DrgAccessDraginfo(info)) {
    for (ULONG i = 0; i < DrgQueryDragitemCount(info); ++i) {
      PDRAGITEM item = DrgQueryDragitemPtr(info, i);
      heard.items.emplace_back(item->ulItemID, str(item->hstrRMF));
      heard.source_name = str(item->hstrSourceName);
    }
    DrgFreeDraginfo(info);
  }
  g_heard.push_back(heard);
  return msg == DM_DRAGOVER ? MRFROM2SHORT(g_answer, DO_COPY) : nullptr;
}

class DragSource : public pmtest::PmTest {
 protected:
  void SetUp() override {
    PmTest::SetUp();
    ASSERT_TRUE(WinRegisterClass(hab, kClass, target_proc, 0, 0));
    g_heard.clear();
    g_answer = DOR_DROP;
    source = make_frame("Source", FCF_TITLEBAR);
    WinSetWindowPos(source, HWND_TOP, 50, 400, 200, 150, SWP_MOVE | SWP_SIZE | SWP_SHOW);
    target_frame = make_frame("Target", FCF_TITLEBAR, &target);
    WinSetWindowPos(target_frame, HWND_TOP, 500, 100, 300, 200, SWP_MOVE | SWP_SIZE | SWP_SHOW);
    drop_here = WinCreateWindow(target, kClass, "", WS_VISIBLE, 10, 10, 100, 100, target, HWND_TOP, 1, nullptr,
                                nullptr);
    pmtest::pump(hab);
  }
  void TearDown() override {
    if (m_user.joinable()) m_user.join();
    WinDestroyWindow(source);
    WinDestroyWindow(target_frame);
    PmTest::TearDown();
  }

  // A drag information block with two items, as a folder view makes one.
  PDRAGINFO two_items() {
    PDRAGINFO info = DrgAllocDraginfo(2);
    const char* rmfs[] = {"<DRM_OBJECT,DRF_OBJECT>", "<DRM_OBJECT,DRF_OBJECT>,<DRM_OS2FILE,DRF_UNKNOWN>"};
    for (ULONG i = 0; i < 2; ++i) {
      DRAGITEM item{};
      item.hwndItem = source;
      item.ulItemID = 0x10001 + i;
      item.hstrRMF = DrgAddStrHandle(rmfs[i]);
      item.hstrContainerName = DrgAddStrHandle("C:\\");
      item.hstrSourceName = DrgAddStrHandle(i ? "tmp" : "Notes");
      DrgSetDragitem(info, &item, sizeof item, i);
    }
    return info;
  }

  // The user, on another thread while DrgDrag waits: once the drag is under
  // way, the pointer goes to `to` and, once that was answered, the button
  // comes up.
  void user_drags_to(POINTL to) {
    m_user = std::thread([this, to] {
      auto deadline = std::chrono::steady_clock::now() + 10s;
      uint64_t drag = 0;
      while (!(drag = desk().own_drag()) && std::chrono::steady_clock::now() < deadline) std::this_thread::sleep_for(1ms);
      desk().move_pointer(to.x, to.y);
      desk().release_button(os2::desktop::kButton2);
    });
  }
  POINTL on_target() const {
    POINTL p{50, 50};
    WinMapWindowPoints(drop_here, HWND_DESKTOP, &p, 1);
    return p;
  }
  std::vector<ULONG> messages(HWND hwnd) const {
    std::vector<ULONG> out;
    for (const Heard& h : g_heard)
      if (h.hwnd == hwnd) out.push_back(h.msg);
    return out;
  }

  HWND source = 0, target_frame = 0, target = 0, drop_here = 0;
  std::thread m_user;
};

TEST_F(DragSource, ObjectsDroppedOnAnotherWindowArriveWithTheirIds) {
  desk().move_pointer(100, 450);
  desk().press_button(os2::desktop::kButton2);
  PDRAGINFO info = two_items();
  user_drags_to(on_target());
  EXPECT_EQ(DrgDrag(source, info, nullptr, 0, VK_BUTTON2, nullptr), HWND_DESKTOP);
  EXPECT_EQ(messages(drop_here), (std::vector<ULONG>{DM_DRAGOVER, DM_DROP}));
  ASSERT_FALSE(g_heard.empty());
  const Heard& drop = g_heard.back();
  ASSERT_EQ(drop.items.size(), 2u);
  EXPECT_EQ(drop.items[0], (std::pair<ULONG, std::string>{0x10001, "<DRM_OBJECT,DRF_OBJECT>"}));
  EXPECT_EQ(drop.items[1].first, 0x10002u);
  EXPECT_EQ(drop.source_name, "tmp");
  // The source's block is its own again, strings and all.
  EXPECT_EQ(info->hwndSource, source);
  EXPECT_EQ(str(DrgQueryDragitemPtr(info, 0)->hstrSourceName), "Notes");
  EXPECT_TRUE(DrgDeleteDraginfoStrHandles(info));
  EXPECT_TRUE(DrgFreeDraginfo(info));
  EXPECT_EQ(desk().own_drag(), 0u);
}

TEST_F(DragSource, RefusedOrDroppedOnNothingReturnsNoWindow) {
  struct Case {
    const char* what;
    USHORT answer;
    bool over_target;
    std::vector<ULONG> heard;
  } cases[] = {
      {"refused", DOR_NEVERDROP, true, {DM_DRAGOVER, DM_DRAGLEAVE}},
      {"over no window of ours", DOR_DROP, false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    g_heard.clear();
    g_answer = c.answer;
    desk().move_pointer(100, 450);
    desk().press_button(os2::desktop::kButton2);
    PDRAGINFO info = two_items();
    user_drags_to(c.over_target ? on_target() : POINTL{1000, 700});
    EXPECT_EQ(DrgDrag(source, info, nullptr, 0, VK_BUTTON2, nullptr), HWND{0});
    m_user.join();
    EXPECT_EQ(messages(drop_here), c.heard);
    DrgDeleteDraginfoStrHandles(info);
    DrgFreeDraginfo(info);
  }
}

TEST_F(DragSource, NoDragWithoutAButtonHeldOrWithABadBlock) {
  PDRAGINFO info = two_items();
  EXPECT_EQ(DrgDrag(source, info, nullptr, 0, VK_BUTTON2, nullptr), HWND{0});
  desk().press_button(os2::desktop::kButton2);
  DRAGINFO fake{};
  EXPECT_EQ(DrgDrag(source, &fake, nullptr, 0, VK_BUTTON2, nullptr), HWND{0});
  EXPECT_EQ(DrgDrag(0x7777, info, nullptr, 0, VK_BUTTON2, nullptr), HWND{0});
  EXPECT_EQ(desk().own_drag(), 0u);
  desk().release_button(os2::desktop::kButton2);
  EXPECT_TRUE(g_heard.empty());
  DrgDeleteDraginfoStrHandles(info);
  DrgFreeDraginfo(info);
}

}  // namespace
