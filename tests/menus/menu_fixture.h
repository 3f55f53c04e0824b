// The menu tests' set-up: a frame at a known place whose recorder client
// owns the menu loaded from menus.rc, and ways to find the pop-up on the
// screen, click its items and type at it through the memory desktop.
#pragma once

#include "menu_ids.h"
#include "pm_fixture.h"

namespace menutest {

using os2::desktop::kButton1;
using os2::desktop::kButton2;

class MenuTest : public pmtest::PmTest {
 protected:
  void SetUp() override {
    PmTest::SetUp();
    frame = make_frame("Menus", FCF_TITLEBAR, &client);
    WinSetWindowPos(frame, HWND_TOP, 200, 200, 300, 200, SWP_MOVE | SWP_SIZE | SWP_SHOW | SWP_ACTIVATE);
    WinSetFocus(HWND_DESKTOP, client);
    log().name(client, "owner");
    menu = WinLoadMenu(client, 0, ID_POPUP);
    log().name(menu, "menu");
    pmtest::pump(hab);
  }
  void TearDown() override {
    WinDestroyWindow(frame);
    PmTest::TearDown();
  }

  ULONG send(ULONG msg, MPARAM mp1 = nullptr, MPARAM mp2 = nullptr) const {
    return LONGFROMMR(WinSendMsg(menu, msg, mp1, mp2));
  }
  SWP menu_size() const {
    SWP swp{};
    WinQueryWindowPos(menu, &swp);
    return swp;
  }
  // The pop-up window whose lower-left corner is at the desktop point, or 0.
  HWND popup_at(LONG x, LONG y) const {
    POINTL p{x + 1, y + 1};
    HWND hwnd = WinWindowFromPoint(HWND_DESKTOP, &p, FALSE);
    if (!hwnd || WinQueryWindow(hwnd, QW_OWNER) != menu) return 0;
    SWP swp{};
    WinQueryWindowPos(hwnd, &swp);
    return swp.x == x && swp.y == y ? hwnd : 0;
  }
  // Pops the menu up as the product does, at a point of the client.
  HWND pop_up(LONG x, LONG y, ULONG flags = PU_HCONSTRAIN | PU_VCONSTRAIN | PU_MOUSEBUTTON1 | PU_KEYBOARD) {
    EXPECT_TRUE(WinPopupMenu(client, client, menu, x, y, 0, flags));
    pmtest::pump(hab);
    POINTL corner{x, y};
    WinMapWindowPoints(client, HWND_DESKTOP, &corner, 1);
    popup = popup_at(corner.x, corner.y - menu_size().cy);
    return popup;
  }
  // The middle of an item on the screen.
  POINTL item_point(USHORT id) const {
    RECTL r{};
    WinSendMsg(menu, MM_QUERYITEMRECT, MPFROM2SHORT(id, FALSE), MPFROMP(&r));
    POINTL p{(r.xLeft + r.xRight) / 2, (r.yBottom + r.yTop) / 2};
    WinMapWindowPoints(popup, HWND_DESKTOP, &p, 1);
    return p;
  }
  void click_at(POINTL p, os2::desktop::Button button = kButton1) {
    desk().move_pointer(p.x, p.y);
    desk().press_button(button);
    desk().release_button(button);
    pmtest::pump(hab);
  }
  void type(uint32_t character, uint32_t vk = 0) {
    desk().type_key(character, vk);
    pmtest::pump(hab);
  }
  // The commands the owner received, in order.
  std::vector<std::pair<ULONG, ULONG>> commands() const {
    std::vector<std::pair<ULONG, ULONG>> found;
    for (const auto& e : log().entries())
      if (e.hwnd == client && e.msg == WM_COMMAND) found.emplace_back(LONGFROMMP(e.mp1), LONGFROMMP(e.mp2));
    return found;
  }
  int menu_ends() const {
    int n = 0;
    for (const auto& e : log().entries()) n += e.hwnd == client && e.msg == WM_MENUEND;
    return n;
  }

  HWND frame = 0, client = 0, menu = 0, popup = 0;
};

}  // namespace menutest
