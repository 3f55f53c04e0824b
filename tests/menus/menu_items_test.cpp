// A menu loaded from a resource and the MM_* messages on its items.
#include <cstring>

#include "menu_fixture.h"

namespace menutest {
namespace {

// Answer for a position past the last item, an unknown id and a refused insert. Zero could not
// serve, being both a real position and the separator's id.
constexpr ULONG kMitError = 0xFFFF;

TEST_F(MenuTest, LoadsTheResourceInvisibleUnderTheFrame) {
  ASSERT_NE(menu, 0u);
  EXPECT_FALSE(WinIsWindowVisible(menu));
  EXPECT_EQ(WinQueryWindow(menu, QW_PARENT), client);
  EXPECT_EQ(WinQueryWindow(menu, QW_OWNER), client);
  EXPECT_EQ(WinQueryWindowUShort(menu, QWS_ID), ID_POPUP);
  EXPECT_EQ(send(MM_QUERYITEMCOUNT), 6u);
  // The separator holds position 2 and answers with id 0, so a 0 in this list is an item and not a
  // failure.
  const USHORT ids[] = {CMD_ADD, CMD_DELETE, 0, CMD_PROPERTIES, CMD_DISABLED, ID_MORE};
  for (SHORT i = 0; i < 6; ++i) EXPECT_EQ(send(MM_ITEMIDFROMPOSITION, MPFROMSHORT(i)), ids[i]) << i;
  EXPECT_EQ(send(MM_ITEMIDFROMPOSITION, MPFROMSHORT(6)), kMitError);
  EXPECT_EQ(send(MM_ITEMPOSITIONFROMID, MPFROM2SHORT(CMD_PROPERTIES, FALSE)), 3u);
  EXPECT_EQ(send(MM_ITEMPOSITIONFROMID, MPFROM2SHORT(999, FALSE)), kMitError);

  MENUITEM mi{};
  ASSERT_TRUE(send(MM_QUERYITEM, MPFROM2SHORT(ID_MORE, FALSE), MPFROMP(&mi)));
  EXPECT_TRUE(mi.afStyle & MIS_SUBMENU);
  ASSERT_NE(mi.hwndSubMenu, 0u);
  EXPECT_EQ(LONGFROMMR(WinSendMsg(mi.hwndSubMenu, MM_ITEMIDFROMPOSITION, MPFROMSHORT(0), nullptr)), CMD_NESTED);
  // The second half of mp1 says whether submenus are searched. The nested command is missed with
  // FALSE and found with TRUE.
  EXPECT_FALSE(send(MM_QUERYITEM, MPFROM2SHORT(CMD_NESTED, FALSE), MPFROMP(&mi)));
  EXPECT_TRUE(send(MM_QUERYITEM, MPFROM2SHORT(CMD_NESTED, TRUE), MPFROMP(&mi))) << "found in the submenu";
  ASSERT_TRUE(send(MM_QUERYITEM, MPFROM2SHORT(0, FALSE), MPFROMP(&mi)));
  EXPECT_TRUE(mi.afStyle & MIS_SEPARATOR);

  EXPECT_EQ(WinLoadMenu(client, 0, 4321), 0u);
  EXPECT_EQ(WinLoadMenu(0x12345, 0, ID_POPUP), 0u);
}

TEST_F(MenuTest, ItemTextWithKeyNames) {
  char buffer[32];
  std::memset(buffer, '#', sizeof buffer);
  // The length counts the tilde but not the terminator: 7 for "~Add...", 4 spaces and 3 for "Ins"
  // make 14.
  EXPECT_EQ(send(MM_QUERYITEMTEXTLENGTH, MPFROMSHORT(CMD_ADD)), 14u);
  EXPECT_EQ(send(MM_QUERYITEMTEXT, MPFROM2SHORT(CMD_ADD, sizeof buffer), MPFROMP(buffer)), 14u);
  EXPECT_STREQ(buffer, "~Add...    Ins");
  std::memset(buffer, '#', sizeof buffer);
  // A size of 5 leaves room for 4 characters and the terminator at buffer[4]. The '#' fill then
  // shows at buffer[5] that nothing was written past the given size.
  EXPECT_EQ(send(MM_QUERYITEMTEXT, MPFROM2SHORT(CMD_DELETE, 5), MPFROMP(buffer)), 4u);
  EXPECT_STREQ(buffer, "~Del");
  EXPECT_EQ(buffer[5], '#');
  // An unknown id returns 0 and also empties the buffer, so the "~Del" from the previous query
  // does not survive as a stale answer.
  EXPECT_EQ(send(MM_QUERYITEMTEXT, MPFROM2SHORT(999, sizeof buffer), MPFROMP(buffer)), 0u);
  EXPECT_STREQ(buffer, "");
}

TEST_F(MenuTest, AttributesAndValidity) {
  struct Row {
    USHORT id;
    bool valid;
  };
  for (Row r : {Row{CMD_ADD, true}, Row{0, false}, Row{CMD_DISABLED, false}, Row{999, false}})
    EXPECT_EQ(send(MM_ISITEMVALID, MPFROM2SHORT(r.id, FALSE)), r.valid ? 1u : 0u) << r.id;
  // The mask 0xFFFF asks for all attribute bits, so equality also proves that no other attribute
  // is set.
  EXPECT_EQ(send(MM_QUERYITEMATTR, MPFROM2SHORT(CMD_DISABLED, FALSE), MPFROMSHORT(0xFFFF)), MIA_DISABLED);
  // mp2 is a mask followed by the new values. Both bits are in the mask but only MIA_CHECKED is in
  // the values, so the item is checked and stays enabled.
  EXPECT_TRUE(send(MM_SETITEMATTR, MPFROM2SHORT(CMD_ADD, FALSE), MPFROM2SHORT(MIA_CHECKED | MIA_DISABLED,
                                                                               MIA_CHECKED)));
  EXPECT_EQ(send(MM_QUERYITEMATTR, MPFROM2SHORT(CMD_ADD, FALSE), MPFROMSHORT(MIA_CHECKED | MIA_DISABLED)),
            MIA_CHECKED);
  EXPECT_TRUE(send(MM_SETITEMATTR, MPFROM2SHORT(CMD_DISABLED, FALSE), MPFROM2SHORT(MIA_DISABLED, 0)));
  EXPECT_TRUE(send(MM_ISITEMVALID, MPFROM2SHORT(CMD_DISABLED, FALSE)));
  EXPECT_FALSE(send(MM_SETITEMATTR, MPFROM2SHORT(999, FALSE), MPFROM2SHORT(MIA_CHECKED, MIA_CHECKED)));
}

TEST_F(MenuTest, ItemRectsStackDownwardsInsideTheMenu) {
  SWP size = menu_size();
  RECTL add{}, del{}, sep{};
  ASSERT_TRUE(send(MM_QUERYITEMRECT, MPFROM2SHORT(CMD_ADD, FALSE), MPFROMP(&add)));
  ASSERT_TRUE(send(MM_QUERYITEMRECT, MPFROM2SHORT(CMD_DELETE, FALSE), MPFROMP(&del)));
  ASSERT_TRUE(send(MM_QUERYITEMRECT, MPFROM2SHORT(0, FALSE), MPFROMP(&sep)));
  EXPECT_LE(add.yTop, size.cy);
  // Window coordinates grow upwards, so the next item lies below when its top equals this one's
  // bottom, with no gap between them.
  EXPECT_EQ(del.yTop, add.yBottom);
  EXPECT_LT(sep.yTop - sep.yBottom, add.yTop - add.yBottom) << "a separator is thin";
  EXPECT_GT(size.cx, 60);
  EXPECT_FALSE(send(MM_QUERYITEMRECT, MPFROM2SHORT(999, FALSE), MPFROMP(&add)));
}

TEST_F(MenuTest, InsertAndDeleteItems) {
  MENUITEM mi{1, MIS_TEXT, 0, 700, 0, 0};
  // The answer is the new item's position counted from zero. Delete moves from 1 to 2 to make
  // room.
  EXPECT_EQ(send(MM_INSERTITEM, MPFROMP(&mi), MPFROMP("~New")), 1u);
  EXPECT_EQ(send(MM_ITEMPOSITIONFROMID, MPFROM2SHORT(CMD_DELETE, FALSE)), 2u);
  mi.iPosition = MIT_END;
  mi.id = 701;
  // Six loaded items and the one just inserted fill positions 0 to 6, so the end is position 7.
  EXPECT_EQ(send(MM_INSERTITEM, MPFROMP(&mi), MPFROMP("Last")), 7u);
  // Deleting answers with the number of items left, here 8 - 1 = 7, and not with a position.
  EXPECT_EQ(send(MM_DELETEITEM, MPFROM2SHORT(700, FALSE)), 7u);
  EXPECT_EQ(send(MM_ITEMPOSITIONFROMID, MPFROM2SHORT(700, FALSE)), kMitError);
  EXPECT_EQ(send(MM_INSERTITEM, nullptr, MPFROMP("x")), kMitError);
}

}  // namespace
}  // namespace menutest
