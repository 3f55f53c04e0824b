// See objects_fixture.h.
#include "objects_fixture.h"

#include "pm/window_manager.h"

namespace pages_test {

// Plays the user and the drag source for the object list. Drag cases build a real drag information
// block and send it straight to the list box, while DropFiles goes through the memory desktop and
// needs the frame's surface. File dialogs are answered by a script installed beforehand, and
// pop-up menus are located on the screen and then clicked with the pointer. Actions that can leave
// messages queued end in Pump, so a case can check results at once.
DragSource::DragSource(const std::vector<DragItemSpec>& items) {
  m_info = DrgAllocDraginfo((ULONG)items.size());
  for (size_t i = 0; m_info != nullptr && i < items.size(); i++) {
    DRAGITEM item{};
    item.hstrRMF = DrgAddStrHandle(items[i].rmf);
    item.hstrContainerName = DrgAddStrHandle(items[i].container.c_str());
    item.hstrSourceName = DrgAddStrHandle(items[i].source.c_str());
    item.ulItemID = items[i].itemId;
    item.fsSupportedOps = DO_COPYABLE;
    DrgSetDragitem(m_info, &item, sizeof item, (ULONG)i);
  }
}

DragSource::~DragSource() {
  if (m_info == nullptr) return;
  // The strings are reached through the block's items, so they have to go before the block is
  // freed.
  DrgDeleteDraginfoStrHandles(m_info);
  DrgFreeDraginfo(m_info);
}

void ObjectsTest::SetUp() {
  PagesTest::SetUp();
  StartPages();
  page = ObjectsPage();
  ASSERT_NE(page, NULLHANDLE);
  box = Item(page, ID_OBJECTLIST);
}

void ObjectsTest::TearDown() {
  // The script installed by Answer captures this fixture, so it must not outlive it.
  os2::pm::set_file_dialog_script({});
  PagesTest::TearDown();
}

MRESULT ObjectsTest::DragOver(const std::vector<DragItemSpec>& items) {
  DragSource source(items);
  return WinSendMsg(box, DM_DRAGOVER, MPFROMP(source.info()), 0);
}

void ObjectsTest::Drop(const std::vector<DragItemSpec>& items) {
  // WinSendMsg returns only after the list box has handled the drop, so a block owned by this
  // scope lives long enough.
  DragSource source(items);
  EXPECT_EQ(LONGFROMMR(WinSendMsg(box, DM_DROP, MPFROMP(source.info()), 0)), 0u);
  Pump();
}

void ObjectsTest::DropFiles(const std::vector<std::string>& paths) {
  RECTL r;
  WinQueryWindowRect(box, &r);
  POINTL p{r.xRight / 2, r.yTop / 2};
  WinMapWindowPoints(box, HWND_DESKTOP, &p, 1);
  for (auto id : md->surfaces()) {
    if (os2::pm::wm().hwnd_for_desktop_id(id) != FrameWindow) continue;
    md->user_drop(id, p.x, p.y, paths);
    Pump();
    return;
  }
  ADD_FAILURE() << "no surface for QUENVALE's frame";
}

void ObjectsTest::Answer(os2::pm::FileDialogAnswer answer) {
  // The answer is captured by value and given to each dialog until another script replaces this
  // one.
  os2::pm::set_file_dialog_script([this, answer](HWND dialog, const FILEDLG& request) {
    requests.push_back(request);
    owners.push_back(WinQueryWindow(dialog, QW_OWNER));
    return answer;
  });
}

HWND ObjectsTest::PopupAt(LONG x, LONG y) const {
  POINTL corner{x, y};
  WinMapWindowPoints(box, HWND_DESKTOP, &corner, 1);
  // The top edge is exclusive, so the probe goes one pixel right and one down to land inside: for
  // a corner at (100, 300) it is (101, 299).
  POINTL inside{corner.x + 1, corner.y - 1};
  HWND popup = WinWindowFromPoint(HWND_DESKTOP, &inside, FALSE);
  if (popup == NULLHANDLE) return NULLHANDLE;
  HWND menu = WinQueryWindow(popup, QW_OWNER);
  // The pop-up is owned by its menu and the menu by the list box; any other window at that point
  // is rejected.
  if (menu == NULLHANDLE || WinQueryWindow(menu, QW_OWNER) != box) return NULLHANDLE;
  SWP swp{};
  WinQueryWindowPos(popup, &swp);
  // SWP gives the bottom-left corner, so the top is y plus height: y 200 with height 100 matches a
  // corner at 300.
  return swp.x == corner.x && swp.y + swp.cy == corner.y ? popup : NULLHANDLE;
}

void ObjectsTest::Choose(HWND popup, USHORT id) {
  HWND menu = WinQueryWindow(popup, QW_OWNER);
  RECTL r{};
  // The menu that owns the pop-up is asked for the item, but the rectangle is mapped from the
  // pop-up's own coordinates.
  WinSendMsg(menu, MM_QUERYITEMRECT, MPFROM2SHORT(id, FALSE), MPFROMP(&r));
  POINTL p{(r.xLeft + r.xRight) / 2, (r.yBottom + r.yTop) / 2};
  WinMapWindowPoints(popup, HWND_DESKTOP, &p, 1);
  md->move_pointer(p.x, p.y);
  md->press_button(os2::desktop::kButton1);
  md->release_button(os2::desktop::kButton1);
  Pump();
}

}  // namespace pages_test
