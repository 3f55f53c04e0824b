// Default WM_HELP processing: the help table entry of the frame, the
// subtable looked up by the focus window (then its parents), and the
// extended panel after HM_HELPSUBITEM_NOT_FOUND; the Help button and F1.
#include "help_fixture.h"

namespace helptest {
namespace {

// Sends WM_HELP as a push button would, with the pointer flag off. The client passes it on to the
// default processing, which picks the panel from the current focus.
void ask_help(HWND client) { WinSendMsg(client, WM_HELP, nullptr, MPFROM2SHORT(CMDSRC_PUSHBUTTON, FALSE)); }

TEST_F(HelpTest, DefaultHelpShowsTheSubtablePanelOfTheFocusWindow) {
  make_app();
  associated_instance();
  for (ULONG id : {ID_SAVE, ID_RELOAD, ID_CLEAR}) {
    // The three buttons share one panel, so without hiding it the result of the round before would
    // satisfy the check.
    WinSendMsg(instance, HM_DISMISS_WINDOW, nullptr, nullptr);
    focus(button(id));
    ask_help(client);
    EXPECT_EQ(shown_id(), ULONG{PANEL_BUTTONS}) << id;
  }
  EXPECT_TRUE(events().empty());
}

TEST_F(HelpTest, AWindowInsideAListedOneTakesItsPanel) {
  make_app();
  associated_instance();
  // The owner is the client and the parent is the Reload button, so the button's entry can be
  // reached only by climbing the parents from id 55.
  HWND inner = WinCreateWindow(button(ID_RELOAD), WC_STATIC, "", WS_VISIBLE, 1, 1, 5, 5, client, HWND_TOP, 55,
                               nullptr, nullptr);
  focus(inner);
  ask_help(client);
  EXPECT_EQ(shown_id(), ULONG{PANEL_BUTTONS});
}

// The client answers FALSE, so the help manager goes on to the extended panel. The message carries
// the frame's id in the low word of mp2 and the focus window's id in the high word, here 1 and
// 700.
TEST_F(HelpTest, AnUnlistedFocusAsksTheApplicationThenShowsExtendedHelp) {
  make_app();
  associated_instance();
  focus(button(ID_UNLISTED));
  ask_help(client);
  ASSERT_EQ(events().size(), 1u);
  EXPECT_EQ(events()[0].msg, ULONG{HM_HELPSUBITEM_NOT_FOUND});
  EXPECT_EQ(LONGFROMMP(events()[0].mp1), LONG{HLPM_WINDOW});
  EXPECT_EQ(SHORT1FROMMP(events()[0].mp2), USHORT{ID_FRAME});
  EXPECT_EQ(SHORT2FROMMP(events()[0].mp2), USHORT{ID_UNLISTED});
  EXPECT_EQ(shown_id(), ULONG{PANEL_GENERAL});
}

// The same request as above, but the answer TRUE ends the processing after the message.
TEST_F(HelpTest, AnApplicationThatHandlesTheMissingSubitemGetsNoExtendedHelp) {
  make_app();
  associated_instance();
  subitem_answer() = TRUE;
  focus(button(ID_UNLISTED));
  ask_help(client);
  EXPECT_EQ(events().size(), 1u);
  EXPECT_FALSE(shown_id().has_value());
}

// A dialog owned by the application is served by the application's
// instance, from its own entry of the help table.
TEST_F(HelpTest, ADialogWithItsOwnEntryGetsItsOwnPanels) {
  make_app();
  static USHORT frame_subtable[] = {2, ID_SAVE, PANEL_BUTTONS, 0};
  // Item 5 leads to PANEL_LONG. Both extended panels are PANEL_GENERAL and the frame's subtable
  // gives PANEL_BUTTONS, so the expected panel can come only from the dialog's subtable.
  static USHORT dialog_subtable[] = {2, 5, PANEL_LONG, 0};
  static HELPTABLE table[] = {{ID_FRAME, reinterpret_cast<PHELPSUBTABLE>(frame_subtable), PANEL_GENERAL},
                              {7, reinterpret_cast<PHELPSUBTABLE>(dialog_subtable), PANEL_GENERAL},
                              {0, nullptr, 0}};
  instance = create_instance("HELPMGR.HLP", nullptr, table);
  ASSERT_TRUE(WinAssociateHelpInstance(instance, client));
  // The owner leads to the instance, and the id 7 picks the entry of the table.
  HWND dialog = WinCreateWindow(HWND_DESKTOP, WC_FRAME, "dialog", WS_VISIBLE, 500, 40, 200, 100, client, HWND_TOP, 7,
                                nullptr, nullptr);
  HWND item =
      WinCreateWindow(dialog, WC_BUTTON, "Item", WS_VISIBLE, 5, 5, 60, 24, dialog, HWND_TOP, 5, nullptr, nullptr);
  focus(item);
  WinSendMsg(dialog, WM_HELP, nullptr, nullptr);
  EXPECT_EQ(shown_id(), ULONG{PANEL_LONG});
  WinDestroyWindow(dialog);
}

TEST_F(HelpTest, WithoutAnInstanceDefaultHelpDoesNothing) {
  make_app();
  focus(button(ID_SAVE));
  EXPECT_EQ(LONGFROMMR(WinSendMsg(client, WM_HELP, nullptr, nullptr)), 0);
  EXPECT_TRUE(events().empty());
}

TEST_F(HelpTest, TheHelpButtonIsRoutedByTheFocusThatWasThereBefore) {
  make_app();
  associated_instance();
  focus(button(ID_CLEAR));
  click(button(ID_HELPBUTTON));
  EXPECT_EQ(shown_id(), ULONG{PANEL_BUTTONS});
  EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), button(ID_CLEAR));  // neither the button nor the help window took it

  // A second focus with a different outcome shows that the panel follows the focus and is not left
  // over from the first click.
  focus(button(ID_UNLISTED));
  click(button(ID_HELPBUTTON));
  EXPECT_EQ(shown_id(), ULONG{PANEL_GENERAL});
}

// The release and the shifted key come first, while no panel is shown; after a plain F1 their
// having no effect could not be seen.
TEST_F(HelpTest, F1AsksForHelpOnTheFocusWindow) {
  make_app();
  associated_instance();
  focus(button(ID_SAVE));
  vkey(VK_F1, KC_KEYUP);
  EXPECT_FALSE(shown_id().has_value());
  vkey(VK_F1, KC_SHIFT);
  EXPECT_FALSE(shown_id().has_value());
  vkey(VK_F1);
  EXPECT_EQ(shown_id(), ULONG{PANEL_BUTTONS});
}

}  // namespace
}  // namespace helptest
