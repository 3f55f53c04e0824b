// Menu mode through the memory desktop: popping up at a point and at the
// screen's edge, choosing by click, by arrows and Enter and by mnemonic,
// dismissing by Esc and by a click outside, the messages the owner gets;
// and the WM_CONTEXTMENU that a button-2 click or Shift+F10 makes.
#include <algorithm>
#include <filesystem>

#include "menu_fixture.h"

namespace menutest {
namespace {

using pmtest::Expected;
using pmtest::kMp1;
using pmtest::kMp2;
using pmtest::kPosted;
using pmtest::kSent;

// Expected mp2 of WM_COMMAND: the low half names the source, and the high half is 1 when the
// pointer made the choice and 0 for the keyboard.
constexpr ULONG kMouse = (TRUE << 16) | CMDSRC_MENU;
constexpr ULONG kKeyboard = CMDSRC_MENU;

TEST_F(MenuTest, PopsUpWithItsTopLeftCornerAtThePoint) {
  ASSERT_NE(pop_up(40, 150), 0u);
  EXPECT_TRUE(WinIsWindowVisible(popup));
  EXPECT_FALSE(WinIsWindowVisible(menu)) << "the menu window itself never shows";
  EXPECT_FALSE(desk().write_screen_image(std::filesystem::path(QV_MENU_PNG_DIR) / "popup_menu.png"));
}

TEST_F(MenuTest, ConstrainedMenusStayOnTheScreen) {
  struct Row {
    const char* name;
    LONG x, y;  // client coordinates; the client's lower left is about (200, 200) on the screen
    ULONG flags;
  };
  const Row rows[] = {
      {"right edge", 900, 100, PU_HCONSTRAIN | PU_VCONSTRAIN},
      {"bottom edge", 10, -190, PU_HCONSTRAIN | PU_VCONSTRAIN},
      {"left and top", -500, 700, PU_HCONSTRAIN | PU_VCONSTRAIN},
  };
  // The expected place is worked out from the menu's real size, so the test does not depend on the
  // font's metrics.
  SWP size = menu_size();
  for (const Row& r : rows) {
    ASSERT_TRUE(WinPopupMenu(client, client, menu, r.x, r.y, 0, r.flags)) << r.name;
    pmtest::pump(hab);
    POINTL corner{r.x, r.y};
    WinMapWindowPoints(client, HWND_DESKTOP, &corner, 1);
    LONG x = std::clamp<LONG>(corner.x, 0, 1024 - size.cx);
    // The given point is the menu's top left corner while windows are placed by their lower left,
    // hence the subtraction of the height before clamping. For the bottom row, -190 in the client
    // is about 10 on the screen; less the height that falls below 0 and is clamped to 0. For the
    // right row, 900 becomes about 1100 and is pulled back to 1024 - cx.
    LONG y = std::clamp<LONG>(corner.y - size.cy, 0, 768 - size.cy);
    EXPECT_NE(popup_at(x, y), 0u) << r.name;
    // The rows share one menu window, so each pop-up is dismissed before the next row opens it
    // again.
    type(0, VK_ESC);
  }
  // Unconstrained, the menu may hang off the screen.
  ASSERT_TRUE(WinPopupMenu(client, client, menu, 900, 100, 0, PU_KEYBOARD));
  pmtest::pump(hab);
  POINTL corner{900, 100};
  WinMapWindowPoints(client, HWND_DESKTOP, &corner, 1);
  // The same sum without the clamp: x is about 1100 on a screen 1024 wide, and the menu is still
  // expected exactly there.
  EXPECT_NE(popup_at(corner.x, corner.y - size.cy), 0u);
}

TEST_F(MenuTest, ClickChoosesAndTheOwnerHearsTheCommand) {
  ASSERT_NE(pop_up(40, 150), 0u);
  POINTL on_delete = item_point(CMD_DELETE);
  // Cleared once the menu is up, so that the sequence below starts with the click and holds
  // nothing from the opening.
  log().clear();
  click_at(on_delete);
  // The order matters to an owner: WM_MENUEND is sent during the click, while WM_COMMAND is posted
  // and handled later, when the menu is already gone.
  static const Expected click_on_item_seq[] = {
      {WM_MENUEND, kSent | kMp1, "owner", ID_POPUP},
      {WM_COMMAND, kPosted | kMp1 | kMp2, "owner", CMD_DELETE, kMouse},
      {0}};
  CHECK_SEQUENCE(click_on_item_seq);
  EXPECT_FALSE(WinIsWindowVisible(popup)) << "hidden after the choice";
}

TEST_F(MenuTest, KeyboardChoices) {
  struct Row {
    const char* name;
    std::vector<std::pair<uint32_t, uint32_t>> keys;  // character, virtual key
    ULONG command;  // 0: dismissed without a choice
  };
  // The first Down lands on the first item, so two reach Delete and a third passes the separator
  // to Properties. Going up, the three steps are the submenu item, the disabled item and
  // Properties: arrows do stop on a disabled item, though a mnemonic passes it over.
  const Row rows[] = {
      {"arrows and Enter", {{0, VK_DOWN}, {0, VK_DOWN}, {0, VK_ENTER}}, CMD_DELETE},
      {"arrows skip the separator", {{0, VK_DOWN}, {0, VK_DOWN}, {0, VK_DOWN}, {0, VK_ENTER}}, CMD_PROPERTIES},
      {"up wraps to the bottom", {{0, VK_UP}, {0, VK_UP}, {0, VK_UP}, {0, VK_ENTER}}, CMD_PROPERTIES},
      {"mnemonic", {{'d', 0}}, CMD_DELETE},
      {"mnemonic in capitals", {{'P', 0}}, CMD_PROPERTIES},
      {"a letter a disabled item shares chooses the enabled one", {{'a', 0}}, CMD_ADD},
      {"Esc", {{0, VK_ESC}}, 0},
  };
  for (const Row& r : rows) {
    ASSERT_NE(pop_up(40, 150), 0u) << r.name;
    log().clear();
    for (auto [c, vk] : r.keys) type(c, vk);
    // One end notice is due for each pop-up, whether it closed with a choice or by Esc.
    EXPECT_EQ(menu_ends(), 1) << r.name;
    auto got = commands();
    if (r.command) {
      ASSERT_EQ(got.size(), 1u) << r.name;
      EXPECT_EQ(got[0], std::make_pair(r.command, kKeyboard)) << r.name;
    } else {
      EXPECT_TRUE(got.empty()) << r.name;
    }
    EXPECT_FALSE(WinIsWindowVisible(popup)) << r.name;
  }
}

TEST_F(MenuTest, ClickOutsideDismissesAndDisabledItemsDoNotChoose) {
  ASSERT_NE(pop_up(40, 150), 0u);
  log().clear();
  click_at(item_point(CMD_DISABLED));
  EXPECT_TRUE(commands().empty());
  EXPECT_TRUE(WinIsWindowVisible(popup)) << "a disabled item leaves the menu up";
  click_at(item_point(0));
  EXPECT_TRUE(WinIsWindowVisible(popup)) << "so does a separator";
  click_at({5, 5});
  EXPECT_FALSE(WinIsWindowVisible(popup));
  // The count covers all three clicks, so a single notice also proves that the clicks on the
  // disabled item and the separator did not end the menu.
  EXPECT_EQ(menu_ends(), 1);
  EXPECT_TRUE(commands().empty());
  int client_clicks = 0;
  for (const auto& e : log().entries()) client_clicks += e.hwnd == client && e.msg == WM_BUTTON1DOWN;
  EXPECT_EQ(client_clicks, 0) << "the dismissing click goes nowhere else";
}

TEST_F(MenuTest, OnlyTheGivenButtonsChoose) {
  ASSERT_NE(pop_up(40, 150, PU_MOUSEBUTTON1 | PU_KEYBOARD), 0u);
  log().clear();
  // Button 2 is not among the flags, so its click must neither choose nor dismiss; the button 1
  // click that follows relies on the same pop-up still being there.
  click_at(item_point(CMD_ADD), kButton2);
  EXPECT_TRUE(commands().empty());
  click_at(item_point(CMD_ADD), kButton1);
  EXPECT_EQ(commands(), (std::vector<std::pair<ULONG, ULONG>>{{CMD_ADD, kMouse}}));
  // Without PU_KEYBOARD the arrow and Enter are ignored but Esc still works, which keeps a menu
  // opened with PU_NONE from trapping the user.
  ASSERT_NE(pop_up(40, 150, PU_NONE), 0u);
  log().clear();
  type(0, VK_DOWN);
  type(0, VK_ENTER);
  EXPECT_TRUE(commands().empty()) << "no keyboard without PU_KEYBOARD";
  type(0, VK_ESC);
  EXPECT_EQ(menu_ends(), 1) << "Esc dismisses all the same";
}

TEST_F(MenuTest, SelectItemFlagHighlightsTheItem) {
  ASSERT_TRUE(WinPopupMenu(client, client, menu, 40, 150, CMD_PROPERTIES, PU_SELECTITEM | PU_KEYBOARD));
  pmtest::pump(hab);
  EXPECT_EQ(send(MM_QUERYSELITEMID), CMD_PROPERTIES);
  log().clear();
  // Enter is typed with no arrow before it, so the command can only come from the item highlighted
  // at opening.
  type(0, VK_ENTER);
  EXPECT_EQ(commands(), (std::vector<std::pair<ULONG, ULONG>>{{CMD_PROPERTIES, kKeyboard}}));
}

TEST_F(MenuTest, DestroyingAMenuThatIsUpGivesTheInputBack) {
  ASSERT_NE(pop_up(40, 150), 0u);
  WinDestroyWindow(menu);
  EXPECT_FALSE(WinIsWindow(hab, popup)) << "the pop-up goes with its menu";
  POINTL p{30, 40};
  WinMapWindowPoints(client, HWND_DESKTOP, &p, 1);
  log().clear();
  // With the menu up, a click outside would be swallowed as the dismissing click. Here it must
  // reach the client once, which shows that the pop-up no longer holds the pointer.
  click_at(p);
  int client_clicks = 0;
  for (const auto& e : log().entries()) client_clicks += e.hwnd == client && e.msg == WM_BUTTON1DOWN;
  EXPECT_EQ(client_clicks, 1);
}

TEST_F(MenuTest, ButtonTwoClickAsksForAContextMenu) {
  POINTL p{30, 40};
  WinMapWindowPoints(client, HWND_DESKTOP, &p, 1);
  log().clear();
  click_at(p, kButton2);
  // The pointer's move is optional, but the rest must come in this order. The request's mp1 packs
  // the client point with y in the high half: (40 << 16) | 30 for the point 30, 40.
  static const Expected button2_click_seq[] = {
      {WM_MOUSEMOVE, kPosted | pmtest::kOptional, "owner"},
      {WM_BUTTON2DOWN, kPosted, "owner"},
      {WM_BUTTON2UP, kPosted, "owner"},
      {WM_BUTTON2CLICK, kPosted, "owner"},
      {WM_CONTEXTMENU, kPosted | kMp1 | kMp2, "owner", (40 << 16) | 30, 0},
      {0}};
  CHECK_SEQUENCE(button2_click_seq);
  log().clear();
  desk().type_key(0, VK_F10, os2::desktop::kShift);
  pmtest::pump(hab);
  bool from_keyboard = false;
  for (const auto& e : log().entries())
    from_keyboard |= e.hwnd == client && e.msg == WM_CONTEXTMENU && SHORT2FROMMP(e.mp2) == 1;
  EXPECT_TRUE(from_keyboard);
}

}  // namespace
}  // namespace menutest
