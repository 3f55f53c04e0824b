// Dialogs from templates: places in dialog units of the dialog's font,
// WM_INITDLG, inherited presentation parameters, item text, the item
// order of WinEnumDlgItem, and the modal loop.
#include <cstring>

#include "dialog_fixture.h"
#include "pm/paint.h"

namespace dialogtest {
namespace {

TEST_F(DialogTest, ControlsStandAtTheirMappedPlaces) {
  // Only the address of marker matters: it goes in as the create parameter and must arrive
  // unchanged as mp2.
  int marker = 0;
  ASSERT_NE(load(&marker), 0u);
  EXPECT_EQ(init_dlg().count, 1);
  EXPECT_EQ(init_dlg().focus, item(ID_RADIO_TOP)) << "mp1 of WM_INITDLG is the first tab item";
  EXPECT_EQ(init_dlg().params, &marker);
  EXPECT_EQ(focus(), item(ID_RADIO_TOP)) << "a visible dialog whose WM_INITDLG returns FALSE focuses it";

  // Dialog units of the template's own font, not the default one.
  os2::pm::FontBox box = os2::pm::font_box_of_name("10.Helv");
  // If both fonts had the same average width, the checks on x and cx below could not tell the
  // template's font from the default one.
  ASSERT_NE(box.ave_char_width, os2::pm::font_box_of_name("8.Helv").ave_char_width);
  struct Case {
    ULONG id;
    LONG x, y, cx, cy;  // dialog units, as in dialogs.rc
  };
  const Case cases[] = {{ID_RADIO_TOP, 14, 90, 70, 10}, {ID_CHECK_SOUND, 110, 82, 80, 10},
                        {ID_PICTURE, 160, 34, 20, 16},  {ID_HELP, 100, 8, 40, 14}};
  for (const Case& c : cases) {
    SWP swp{};
    ASSERT_TRUE(WinQueryWindowPos(item(c.id), &swp)) << c.id;
    // A horizontal unit is a quarter of the average character width, a vertical one an eighth of
    // the character height. The product comes before the division because integers truncate: with
    // a width of 6, x 14 gives 84 / 4 = 21, while 14 / 4 * 6 would give 18.
    EXPECT_EQ(swp.x, c.x * box.ave_char_width / 4) << c.id;
    EXPECT_EQ(swp.y, c.y * box.char_height / 8) << c.id;
    EXPECT_EQ(swp.cx, c.cx * box.ave_char_width / 4) << c.id;
    EXPECT_EQ(swp.cy, c.cy * box.char_height / 8) << c.id;
  }
  SWP frame{};
  WinQueryWindowPos(dlg, &frame);
  EXPECT_EQ(frame.cx, 200 * box.ave_char_width / 4);
  EXPECT_EQ(frame.x, 20 * box.ave_char_width / 4);

  char font[32] = {};
  EXPECT_GT(WinQueryPresParam(item(DID_OK), PP_FONTNAMESIZE, 0, nullptr, sizeof font, font, 0), 0u);
  EXPECT_STREQ(font, "10.Helv") << "controls inherit the dialog's font";
  // Zero bytes without inheritance shows that the button holds no font of its own, so the name
  // just read came from a window above it.
  EXPECT_EQ(WinQueryPresParam(item(DID_OK), PP_FONTNAMESIZE, 0, nullptr, sizeof font, font, QPF_NOINHERIT), 0u);
}

TEST_F(DialogTest, ItemTextIsReadAndWrittenById) {
  ASSERT_NE(load(), 0u);
  char text[32] = {};
  // The count leaves out the closing zero but includes the tilde, which stays in the text as
  // stored.
  EXPECT_EQ(WinQueryDlgItemText(dlg, ID_NOTE, sizeof text, text), 8u);
  EXPECT_STREQ(text, "A ~note:");
  EXPECT_EQ(WinQueryDlgItemTextLength(dlg, ID_NOTE), 8);
  EXPECT_EQ(WinQueryDlgItemText(dlg, ID_NOTE, 4, text), 3u) << "cut to the buffer, with its zero";
  EXPECT_STREQ(text, "A ~");
  ASSERT_TRUE(WinSetDlgItemText(dlg, ID_NOTE, "Changed"));
  EXPECT_EQ(WinQueryDlgItemTextLength(dlg, ID_NOTE), 7);
  // No item has the id 999: each call by id then reports failure through its own result, FALSE, 0
  // or null.
  EXPECT_FALSE(WinSetDlgItemText(dlg, 999, "nowhere"));
  EXPECT_EQ(WinQueryDlgItemTextLength(dlg, 999), 0);
  EXPECT_EQ(WinSendDlgItemMsg(dlg, 999, BM_QUERYCHECK, nullptr, nullptr), nullptr);
}

TEST_F(DialogTest, MissingTemplateLoadsNothing) {
  EXPECT_EQ(WinLoadDlg(HWND_DESKTOP, HWND_DESKTOP, WinDefDlgProc, 0, 999, nullptr), 0u);
  // The error is read straight after the failed load, before another call can replace it.
  EXPECT_EQ(WinGetLastError(hab), ULONG{PMERR_RESOURCE_NOT_FOUND});
  EXPECT_EQ(WinDlgBox(HWND_DESKTOP, HWND_DESKTOP, WinDefDlgProc, 0, 999, nullptr), ULONG{DID_ERROR});
}

TEST_F(DialogTest, EnumDlgItemWalksTabStopsAndGroups) {
  ASSERT_NE(load(), 0u);
  struct Case {
    ULONG from;  // 0: no window
    ULONG code;
    ULONG expected;
  };
  const Case cases[] = {
      {0, EDI_FIRSTTABITEM, ID_RADIO_TOP},
      {0, EDI_LASTTABITEM, ID_HELP},
      {ID_RADIO_TOP, EDI_NEXTTABITEM, ID_CHECK_ENABLED},  // the other radio buttons are no tab stops
      {ID_CHECK_SOUND, EDI_NEXTTABITEM, DID_OK},          // statics and the icon are skipped
      {ID_HELP, EDI_NEXTTABITEM, ID_RADIO_TOP},           // wraps
      {ID_RADIO_TOP, EDI_PREVTABITEM, ID_HELP},
      {ID_RADIO_TOP, EDI_NEXTGROUPITEM, ID_RADIO_BOTTOM},
      {ID_RADIO_LEFT, EDI_NEXTGROUPITEM, ID_RADIO_TOP},   // wraps inside the group
      {ID_CHECK_ENABLED, EDI_PREVGROUPITEM, ID_CHECK_SOUND},  // the group ends before the next WS_GROUP
      {ID_CHECK_SOUND, EDI_FIRSTGROUPITEM, ID_CHECK_ENABLED},
      {DID_OK, EDI_LASTGROUPITEM, ID_HELP},
  };
  // A zero start is passed on as no window rather than looked up as an id, since the first and
  // last tab items are asked for without a starting item.
  for (const Case& c : cases)
    EXPECT_EQ(WinEnumDlgItem(dlg, c.from ? item(c.from) : 0, c.code), item(c.expected))
        << "from " << c.from << " code " << c.code;
  // The table above went from the top radio button to this check box; once disabled it is passed
  // over and the next one answers.
  WinEnableWindow(item(ID_CHECK_ENABLED), FALSE);
  EXPECT_EQ(WinEnumDlgItem(dlg, item(ID_RADIO_TOP), EDI_NEXTTABITEM), item(ID_CHECK_SOUND)) << "disabled items are skipped";
}

TEST_F(DialogTest, ProcessDlgEndsWithTheCommand) {
  HWND client = 0;
  HWND owner = make_frame("Owner", FCF_TITLEBAR, &client);
  struct Case {
    USHORT vk;
    ULONG result;
  };
  for (Case c : {Case{VK_ESC, DID_CANCEL}, Case{VK_ENTER, DID_OK}}) {
    ASSERT_NE(load(nullptr, owner), 0u);
    // The key is posted before the loop starts, because WinProcessDlg returns only when the dialog
    // is dismissed and nothing else here would end it.
    WinPostMsg(focus(), WM_CHAR, MPFROMSH2CH(KC_VIRTUALKEY, 1, 0), MPFROM2SHORT(0, c.vk));
    EXPECT_EQ(WinProcessDlg(dlg), c.result) << c.vk;
    EXPECT_FALSE(WinIsWindowVisible(dlg)) << "a dismissed dialog is hidden";
    EXPECT_TRUE(WinIsWindowEnabled(owner)) << "the owner is enabled again";
    // Dismissal only hides the dialog, so each pass destroys its own before the next load
    // overwrites dlg. After the last pass the handle is stale, which TearDown allows for.
    WinDestroyWindow(dlg);
  }
  WinDestroyWindow(owner);
}

}  // namespace
}  // namespace dialogtest
