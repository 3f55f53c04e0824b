// The frame's system menu through the memory desktop: the commands each
// frame style and state allows, opening it with a click on its button,
// Alt+Space and Shift+Esc, choosing by click, by keys and by mnemonic,
// Alt+F4 and the other system keys, and moving, sizing and hiding a frame
// from the keyboard.
#include <filesystem>

#include "pm_fixture.h"

namespace controltest {
namespace {

using os2::desktop::kAlt;
using os2::desktop::kButton1;
using os2::desktop::kCtrl;
using os2::desktop::kShift;
using pmtest::Expected;
using pmtest::kMp1;
using pmtest::kMp2;
using pmtest::kPosted;
using pmtest::kSent;

// Quenvale's main window: no size border and no maximize button.
constexpr ULONG kMainFlags = FCF_TITLEBAR | FCF_SYSMENU | FCF_MINBUTTON | FCF_DLGBORDER | FCF_TASKLIST;
constexpr ULONG kSizeableFlags = FCF_TITLEBAR | FCF_SYSMENU | FCF_SIZEBORDER | FCF_MINMAX | FCF_TASKLIST;
constexpr USHORT kCommands[] = {SC_RESTORE, SC_MOVE, SC_SIZE, SC_MINIMIZE, SC_MAXIMIZE, SC_HIDE, SC_CLOSE};

class SystemMenuTest : public pmtest::PmTest {
 protected:
  void open_frame(ULONG flags) {
    desk().advance_clock(1000);  // no press before makes a double click
    frame = make_frame("Main", flags, &client);
    WinSetWindowPos(frame, HWND_TOP, 200, 200, 400, 300, SWP_MOVE | SWP_SIZE | SWP_SHOW | SWP_ACTIVATE);
    WinSetFocus(HWND_DESKTOP, client);
    log().name(frame, "frame");
    log().name(client, "client");
    pmtest::pump(hab);
    log().clear();
  }
  void TearDown() override {
    if (WinIsWindow(hab, frame)) WinDestroyWindow(frame);
    pmtest::PmTest::TearDown();
  }

  HWND button() const { return WinWindowFromID(frame, FID_SYSMENU); }
  HWND pull_down() const {
    MENUITEM mi{};
    WinSendMsg(button(), MM_QUERYITEM, MPFROM2SHORT(SC_SYSMENU, FALSE), MPFROMP(&mi));
    return mi.hwndSubMenu;
  }
  // The window that shows the pull-down, while it is up.
  HWND shown_menu() const {
    POINTL under = point_in(button(), 0, -4);
    HWND hwnd = WinWindowFromPoint(HWND_DESKTOP, &under, FALSE);
    return hwnd && WinQueryWindow(hwnd, QW_OWNER) == pull_down() && WinIsWindowVisible(hwnd) ? hwnd : 0;
  }
  bool enabled(USHORT command) const {
    return !(SHORT1FROMMR(WinSendMsg(pull_down(), MM_QUERYITEMATTR, MPFROM2SHORT(command, FALSE),
                                     MPFROMSHORT(MIA_DISABLED))) & MIA_DISABLED);
  }
  // A point of a window, from its lower left, on the desktop.
  static POINTL point_in(HWND hwnd, LONG x, LONG y) {
    POINTL p{x, y};
    WinMapWindowPoints(hwnd, HWND_DESKTOP, &p, 1);
    return p;
  }
  POINTL item_point(USHORT command) const {
    RECTL r{};
    WinSendMsg(pull_down(), MM_QUERYITEMRECT, MPFROM2SHORT(command, FALSE), MPFROMP(&r));
    return point_in(shown_menu(), (r.xLeft + r.xRight) / 2, (r.yBottom + r.yTop) / 2);
  }
  void click_at(POINTL p) {
    desk().move_pointer(p.x, p.y);
    desk().press_button(kButton1);
    desk().release_button(kButton1);
    pmtest::pump(hab);
  }
  void click_button() { click_at(point_in(button(), 4, 4)); }
  void type(uint32_t character, uint32_t vk = 0, uint32_t modifiers = 0) {
    desk().type_key(character, vk, modifiers);
    pmtest::pump(hab);
  }
  SWP pos() const {
    SWP swp{};
    WinQueryWindowPos(frame, &swp);
    return swp;
  }
  // WM_SYSCOMMANDs the frame received: command and source.
  std::vector<std::pair<ULONG, ULONG>> commands() const {
    std::vector<std::pair<ULONG, ULONG>> found;
    for (const auto& e : log().entries())
      if (e.hwnd == frame && e.msg == WM_SYSCOMMAND) found.emplace_back(SHORT1FROMMP(e.mp1), LONGFROMMP(e.mp2));
    return found;
  }

  HWND frame = 0, client = 0;
};

TEST_F(SystemMenuTest, CommandsAreEnabledAsTheFramesStyleAndStateAllow) {
  struct Row {
    const char* name;
    ULONG flags;
    ULONG state;     // SWP_MAXIMIZE or 0
    bool expected[7];  // Restore, Move, Size, Minimize, Maximize, Hide, Close
  };
  const Row rows[] = {
      {"main window", kMainFlags, 0, {false, true, false, true, false, true, true}},
      {"sizeable", kSizeableFlags, 0, {false, true, true, true, true, true, true}},
      {"sizeable, maximized", kSizeableFlags, SWP_MAXIMIZE, {true, false, false, true, false, true, true}},
      {"not in the switch list", kSizeableFlags & ~FCF_TASKLIST, 0, {false, true, true, true, true, false, true}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    open_frame(row.flags);
    if (row.state) WinSetWindowPos(frame, 0, 0, 0, 0, 0, row.state);
    click_button();
    ASSERT_NE(shown_menu(), 0u);
    for (size_t i = 0; i < std::size(kCommands); ++i)
      EXPECT_EQ(enabled(kCommands[i]), row.expected[i]) << "command 0x" << std::hex << kCommands[i];
    type(0, VK_ESC);
    WinDestroyWindow(frame);
  }
}

TEST_F(SystemMenuTest, ClickOnTheIconOpensTheMenuUnderItAndCloseClosesTheWindow) {
  open_frame(kMainFlags);
  click_button();
  HWND shown = shown_menu();
  ASSERT_NE(shown, 0u);
  SWP menu{}, icon{};
  WinQueryWindowPos(shown, &menu);
  WinQueryWindowPos(button(), &icon);
  EXPECT_EQ(menu.x, point_in(button(), 0, 0).x);
  EXPECT_EQ(menu.y + menu.cy, point_in(button(), 0, 0).y) << "the menu hangs from the button";
  EXPECT_FALSE(desk().write_screen_image(std::filesystem::path(QV_CONTROLS_PNG_DIR) / "system_menu.png"));

  log().clear();
  click_at(item_point(SC_CLOSE));
  static const Expected choose_close_seq[] = {
      {WM_MENUEND, kSent | kMp1, "frame", SC_SYSMENU},
      {WM_SYSCOMMAND, kPosted | kMp1 | kMp2, "frame", SC_CLOSE, (TRUE << 16) | CMDSRC_MENU},
      {WM_CLOSE, kPosted, "client"},
      {0}};
  CHECK_SEQUENCE(choose_close_seq);
  EXPECT_EQ(shown_menu(), 0u);
}

TEST_F(SystemMenuTest, ClickOnADisabledItemOrOutsideChoosesNothing) {
  open_frame(kMainFlags);
  click_button();
  ASSERT_NE(shown_menu(), 0u);
  click_at(item_point(SC_SIZE));
  EXPECT_NE(shown_menu(), 0u) << "a disabled item leaves the menu up";
  click_at(point_in(client, 100, 50));
  EXPECT_EQ(shown_menu(), 0u);
  click_button();
  desk().advance_clock(1000);
  click_button();
  EXPECT_EQ(shown_menu(), 0u) << "a second click on the icon closes the menu";
  EXPECT_TRUE(commands().empty());
  EXPECT_TRUE(WinIsWindowVisible(frame));
}

TEST_F(SystemMenuTest, DoubleClickOnTheIconClosesTheWindow) {
  open_frame(kMainFlags);
  click_button();
  desk().press_button(kButton1);
  desk().release_button(kButton1);
  pmtest::pump(hab);
  EXPECT_EQ(shown_menu(), 0u);
  ASSERT_EQ(commands().size(), 1u);
  EXPECT_EQ(commands()[0].first, ULONG{SC_CLOSE});
  EXPECT_TRUE(std::any_of(log().entries().begin(), log().entries().end(),
                          [&](const pmtest::Logged& e) { return e.hwnd == client && e.msg == WM_CLOSE; }));
}

TEST_F(SystemMenuTest, KeysOpenTheMenuAndWalkAndChooseIn) {
  struct Row {
    const char* name;
    uint32_t open_vk, open_modifiers;
    std::vector<std::pair<uint32_t, uint32_t>> keys;  // character, virtual key
    ULONG expected;                                  // the command given, 0 none
  };
  const Row rows[] = {
      {"Alt+Space, Enter on the first command it may give", VK_SPACE, kAlt, {{0, VK_NEWLINE}}, SC_MOVE},
      {"Shift+Esc, mnemonic", VK_ESC, kShift, {{'n', 0}}, SC_MINIMIZE},
      {"Alt+Space, Down twice past a disabled item", VK_SPACE, kAlt, {{0, VK_DOWN}, {0, VK_DOWN}, {0, VK_ENTER}},
       SC_MINIMIZE},
      {"Alt+Space, End", VK_SPACE, kAlt, {{0, VK_END}, {0, VK_ENTER}}, SC_CLOSE},
      {"mnemonic of a disabled command", VK_SPACE, kAlt, {{'s', 0}, {0, VK_ESC}}, 0},
      {"Esc", VK_ESC, kShift, {{0, VK_ESC}}, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    open_frame(kMainFlags);
    type(row.open_vk == VK_SPACE ? ' ' : 0, row.open_vk, row.open_modifiers);
    ASSERT_NE(shown_menu(), 0u);
    log().clear();
    for (auto [character, vk] : row.keys) type(character, vk);
    EXPECT_EQ(shown_menu(), 0u);
    auto given = commands();
    if (row.expected) {
      ASSERT_EQ(given.size(), 1u);
      EXPECT_EQ(given[0], std::make_pair(row.expected, ULONG{CMDSRC_MENU}));
    } else {
      EXPECT_TRUE(given.empty());
    }
    if (row.expected == SC_MOVE) type(0, VK_ESC);  // ends the move
    WinDestroyWindow(frame);
  }
}

TEST_F(SystemMenuTest, AltF4ClosesTheWindowThroughTheSystemMenu) {
  open_frame(kMainFlags);
  type(0, VK_F4, kAlt);
  static const Expected alt_f4_seq[] = {
      {WM_SYSCOMMAND, kPosted | kMp1 | kMp2, "frame", SC_CLOSE, CMDSRC_ACCELERATOR},
      {WM_CHAR, kPosted, "client"},  // the key going up
      {WM_CLOSE, kPosted, "client"},
      {0}};
  CHECK_SEQUENCE(alt_f4_seq);

  // A command the menu does not offer leaves its key to the window.
  log().clear();
  WinSendMsg(button(), MM_SETITEMATTR, MPFROM2SHORT(SC_CLOSE, TRUE), MPFROM2SHORT(MIA_DISABLED, MIA_DISABLED));
  type(0, VK_F4, kAlt);
  type(0, VK_F8, kAlt);
  EXPECT_TRUE(commands().empty());
  static const Expected refused_seq[] = {
      {WM_CHAR, kPosted | kMp2, "client", 0, VK_F4 << 16},
      {WM_CHAR, kPosted | kMp2, "client", 0, VK_F4 << 16},
      {WM_CHAR, kPosted | kMp2, "client", 0, VK_F8 << 16},
      {WM_CHAR, kPosted | kMp2, "client", 0, VK_F8 << 16},
      {0}};
  CHECK_SEQUENCE(refused_seq);
}

TEST_F(SystemMenuTest, MoveAndSizeFollowTheArrowKeys) {
  struct Row {
    const char* name;
    ULONG flags;
    uint32_t command_vk;
    std::vector<std::pair<uint32_t, uint32_t>> keys;  // virtual key, modifiers
    LONG dx, dy, dcx, dcy;                            // against where the frame was
  };
  const Row rows[] = {
      {"move, Enter keeps", kMainFlags, VK_F7, {{VK_RIGHT, 0}, {VK_RIGHT, 0}, {VK_UP, 0}, {VK_ENTER, 0}}, 16, 8, 0, 0},
      {"move by pixels with Ctrl", kMainFlags, VK_F7, {{VK_LEFT, kCtrl}, {VK_DOWN, kCtrl}, {VK_NEWLINE, 0}}, -1, -1,
       0, 0},
      {"move, Esc puts it back", kMainFlags, VK_F7, {{VK_RIGHT, 0}, {VK_DOWN, 0}, {VK_ESC, 0}}, 0, 0, 0, 0},
      {"size: right and bottom edges", kSizeableFlags, VK_F8, {{VK_RIGHT, 0}, {VK_DOWN, 0}, {VK_ENTER, 0}}, 0, -8, 8,
       8},
      {"size stops at a usable frame", kSizeableFlags, VK_F8, std::vector<std::pair<uint32_t, uint32_t>>(60, {VK_LEFT, 0}), 0, 0,
       -1, 0},
      {"no size border: Size is not offered", kMainFlags, VK_F8, {{VK_RIGHT, 0}, {VK_ENTER, 0}}, 0, 0, 0, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    open_frame(row.flags);
    SWP before = pos();
    type(0, row.command_vk, kAlt);
    for (auto [vk, modifiers] : row.keys) type(0, vk, modifiers);
    SWP after = pos();
    EXPECT_EQ(after.x - before.x, row.dx);
    EXPECT_EQ(after.y - before.y, row.dy);
    if (row.dcx >= 0) EXPECT_EQ(after.cx - before.cx, row.dcx);
    else EXPECT_LT(after.cx, before.cx);
    EXPECT_EQ(after.cy - before.cy, row.dcy);
    type(0, VK_ESC);
    WinDestroyWindow(frame);
  }
}

TEST_F(SystemMenuTest, SizeKeepsTheTitleRowAndAMoveFollowsThePointerUntilAClick) {
  open_frame(kSizeableFlags);
  SWP before = pos();
  type(0, VK_F8, kAlt);
  for (int i = 0; i < 80; ++i) type(0, VK_LEFT);
  for (int i = 0; i < 80; ++i) type(0, VK_UP);
  type(0, VK_ENTER);
  SWP small = pos();
  EXPECT_GE(small.cx, 4 * WinQuerySysValue(HWND_DESKTOP, SV_CYTITLEBAR));
  EXPECT_GE(small.cy, 2 * WinQuerySysValue(HWND_DESKTOP, SV_CYTITLEBAR));
  EXPECT_EQ(small.y + small.cy, before.y + before.cy);

  desk().move_pointer(600, 100);
  pmtest::pump(hab);
  type(0, VK_F7, kAlt);
  desk().move_pointer(650, 80);
  pmtest::pump(hab);
  log().clear();
  click_at({650, 80});
  SWP moved = pos();
  EXPECT_EQ(moved.x - small.x, 50);
  EXPECT_EQ(moved.y - small.y, -20);
  for (const auto& e : log().entries()) EXPECT_NE(e.msg, ULONG{WM_BUTTON1CLICK}) << "the click ends the move only";
  desk().move_pointer(700, 80);
  pmtest::pump(hab);
  EXPECT_EQ(pos().x, moved.x) << "after the click the frame stays";
}

TEST_F(SystemMenuTest, TurningToAnotherWindowEndsAMoveWhereTheFrameStands) {
  open_frame(kMainFlags);
  auto other = desk().add_program("Other", {700, 100, 200, 100});
  SWP before = pos();
  type(0, VK_F7, kAlt);
  type(0, VK_RIGHT);
  desk().user_activate(other);
  pmtest::pump(hab);
  desk().move_pointer(300, 300);
  pmtest::pump(hab);
  desk().move_pointer(350, 360);
  pmtest::pump(hab);
  EXPECT_EQ(pos().x, before.x + 8);
  EXPECT_EQ(pos().y, before.y);
}

TEST_F(SystemMenuTest, HideHidesAndDeactivatesTheFrame) {
  open_frame(kMainFlags);
  type(0, VK_F11, kAlt);
  EXPECT_FALSE(WinIsWindowVisible(frame));
  EXPECT_NE(WinQueryActiveWindow(HWND_DESKTOP), frame);
}

TEST_F(SystemMenuTest, ProgramsChangeTheItemsThroughTheSystemMenuWindow) {
  open_frame(kMainFlags);
  // As a program does that offers no Hide: the item goes, and its key with it.
  EXPECT_TRUE(WinSendMsg(button(), MM_DELETEITEM, MPFROM2SHORT(SC_HIDE, TRUE), nullptr));
  type(0, VK_F11, kAlt);
  EXPECT_TRUE(WinIsWindowVisible(frame));
  click_button();
  ASSERT_NE(shown_menu(), 0u);
  EXPECT_EQ(SHORT1FROMMR(WinSendMsg(pull_down(), MM_QUERYITEMCOUNT, nullptr, nullptr)), 7);
}

}  // namespace
}  // namespace controltest
