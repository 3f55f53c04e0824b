// Quenvale's keyboard on a real X server with openbox: the keys work as
// soon as the window shows and whenever the window manager activates it
// (wmctrl -a, a click on the title bar, a drag of it), with the focus on
// the control that had it before; the system menu opens from its icon and
// from the keyboard, and its Move follows the arrow keys.
#include "quenvale_in_process.h"  // first: Xlib's macros break GoogleTest

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <unistd.h>

#include <functional>

#include "engine_state.h"
#include "notebook.h"
#include "notebook_ids.h"

namespace qv_e2e {
namespace {

std::string describe_focus() {
  HWND focus = WinQueryFocus(HWND_DESKTOP);
  return "focus " + std::to_string(focus) + " id " + std::to_string(focus ? WinQueryWindowUShort(focus, QWS_ID) : 0);
}

TEST_F(QuenvaleInProcessTest, KeysWorkAtStartAndWheneverTheWindowManagerActivatesTheWindow) {
  unsigned long ours = client_of_pid(getpid());
  auto tap = [&](unsigned long keysym) {
    press_key(keysym, true);
    press_key(keysym, false);
  };
  auto focus_is = [&](ULONG id) {
    return pump_until([&] { return WinQueryFocus(HWND_DESKTOP) == WinWindowFromID(ClientWindow, id); });
  };
  auto title_point = [&] { return middle_of(WinWindowFromID(FrameWindow, FID_TITLEBAR)); };
  // Quenvale answers the press (the window manager takes over a drag) before the next input comes.
  auto settle = [&] { pump_until([] { return false; }, std::chrono::milliseconds(300)); };

  // At start the first tab stop has the focus, and Tab moves it on.
  ASSERT_TRUE(pump_until([&] { return active() == ours; })) << "the window manager never activated the window";
  EXPECT_TRUE(focus_is(ID_NOTEBOOK)) << describe_focus();
  tap(XK_Tab);
  EXPECT_TRUE(focus_is(ID_SAVE)) << "Tab at start: " << describe_focus();

  struct Way {
    const char* name;
    std::function<void()> activate;
    ULONG focus_after_tab;
  };
  const Way ways[] = {
      {"wmctrl -a", [&] { activate(ours); }, ID_RELOAD},
      {"a click on the title bar",
       [&] {
         auto [x, y] = title_point();
         move_pointer(x, y);
         press_button(1, true);
         settle();
         press_button(1, false);
       },
       ID_CLEAR},
      {"a drag of the title bar",
       [&] {
         auto [x, y] = title_point();
         move_pointer(x, y);
         press_button(1, true);
         settle();
         for (int step = 1; step <= 4; ++step) {
           move_pointer(x + 10 * step, y + 5 * step);
           settle();
         }
         press_button(1, false);
       },
       ID_HELP},
  };
  unsigned long other = start_program("Other", 700, 450);
  ASSERT_NE(other, 0ul);
  for (const Way& way : ways) {
    SCOPED_TRACE(way.name);
    activate(other);
    ASSERT_TRUE(pump_until([&] { return WinQueryActiveWindow(HWND_DESKTOP) != FrameWindow; }));
    way.activate();
    ASSERT_TRUE(pump_until([&] { return active() == ours && WinQueryActiveWindow(HWND_DESKTOP) == FrameWindow; }))
        << "the active window is " << describe(active());
    settle();  // the window manager lets go of the keyboard it held for the drag
    tap(XK_Tab);
    EXPECT_TRUE(focus_is(way.focus_after_tab)) << describe_focus();
  }

  // So do the Alt keys: Alt+O turns to the Objects page.
  activate(other);
  activate(ours);
  HWND notebook = WinWindowFromID(ClientWindow, ID_NOTEBOOK);
  press_key(XK_Alt_L, true);
  tap(XK_o);
  press_key(XK_Alt_L, false);
  EXPECT_TRUE(pump_until([&] {
    return LONGFROMMR(WinSendMsg(notebook, BKM_QUERYPAGEID, 0, MPFROM2SHORT(BKA_TOP, 0))) ==
           PageTable[PAGE_OBJECTS].pageId;
  }));
  EXPECT_TRUE(focus_is(ID_NOTEBOOK)) << describe_focus();
}

TEST_F(QuenvaleInProcessTest, SystemMenuOpensFromItsIconAndItsCloseEndsTheProgram) {
  HWND button = WinWindowFromID(FrameWindow, FID_SYSMENU);
  MENUITEM mi{};
  ASSERT_TRUE(WinSendMsg(button, MM_QUERYITEM, MPFROM2SHORT(SC_SYSMENU, FALSE), MPFROMP(&mi)));
  click(button);
  RECTL close{};
  ASSERT_TRUE(WinSendMsg(mi.hwndSubMenu, MM_QUERYITEMRECT, MPFROM2SHORT(SC_CLOSE, FALSE), MPFROMP(&close)));
  pump_until([] { return false; }, std::chrono::milliseconds(300));  // the menu comes up
  // The menu hangs from the icon's lower left corner.
  POINTL corner{0, 0};
  WinMapWindowPoints(button, HWND_DESKTOP, &corner, 1);
  SWP menu{};
  WinQueryWindowPos(mi.hwndSubMenu, &menu);
  int height = DisplayHeight(display(), DefaultScreen(display()));
  int x = corner.x + (close.xLeft + close.xRight) / 2;
  int y = height - 1 - (corner.y - menu.cy + (close.yBottom + close.yTop) / 2);
  move_pointer(x, y);
  press_button(1, true);
  press_button(1, false);
  EXPECT_TRUE(pump_until([&] { return m_quit; })) << "Close did not end the program";
}

TEST_F(QuenvaleInProcessTest, ShiftEscOpensTheSystemMenuAndMoveFollowsTheArrowKeys) {
  unsigned long ours = client_of_pid(getpid());
  ASSERT_TRUE(pump_until([&] { return active() == ours; }));
  Rect before = frame_of(ours);
  // Each key is taken before the next comes, as a person types.
  auto tap = [&](unsigned long keysym) {
    press_key(keysym, true);
    press_key(keysym, false);
    pump_until([] { return false; }, std::chrono::milliseconds(100));
  };
  press_key(XK_Shift_L, true);
  tap(XK_Escape);
  press_key(XK_Shift_L, false);
  tap(XK_m);  // Move
  for (int i = 0; i < 3; ++i) tap(XK_Right);
  tap(XK_Down);
  tap(XK_Return);
  Rect after;
  EXPECT_TRUE(pump_until([&] {
    after = frame_of(ours);
    return after.x == before.x + 24 && after.y == before.y + 8;
  })) << before.x << "," << before.y << " -> " << after.x << "," << after.y;
}

}  // namespace
}  // namespace qv_e2e
