// Help instances: creation and its return codes, association along the
// window chain, HM_DISPLAY_HELP by number and by name, errors told with
// HM_ERROR, and destruction.
#include "help_fixture.h"

namespace helptest {
namespace {

// The return code and the handle are separate results: a library that fails to open gives an error
// code but still a valid instance.
TEST_F(HelpTest, CreationReportsWhetherTheLibraryOpened) {
  struct Case {
    const char* library;
    ULONG code;
  } cases[] = {
      {"HELPMGR.HLP", 0},
      {"helpmgr.hlp", 0},  // file names compare without regard to case
      {"MISSING.HLP", HMERR_OPEN_LIB_FILE},
      {"HELPMGR.HLP MISSING.HLP", HMERR_OPEN_LIB_FILE},
      {"", HMERR_OPEN_LIB_FILE},
  };
  // The fourth case names two libraries of which one exists; one missing file is enough for the
  // error. An empty name gives the same code.
  for (const Case& c : cases) {
    ULONG code = 0xdead;
    HWND hwnd = create_instance(c.library, &code);
    // The instance exists either way; the caller destroys it.
    ASSERT_NE(hwnd, 0u) << c.library;
    EXPECT_EQ(code, c.code) << c.library;
    EXPECT_TRUE(WinDestroyHelpInstance(hwnd)) << c.library;
  }
}

// Unlike a missing library, a wrong cb or a null structure yields no instance at all, so there is
// nothing to destroy.
TEST_F(HelpTest, CreationRefusesABadStructure) {
  HELPINIT init{};
  init.cb = 44;  // another system's size
  init.pszHelpLibraryName = const_cast<PSZ>("HELPMGR.HLP");
  EXPECT_EQ(WinCreateHelpInstance(hab, &init), 0u);
  EXPECT_EQ(WinCreateHelpInstance(hab, nullptr), 0u);
}

// The library opens here, so the code can come only from table 4321, which the resources do not
// hold. The instance is still created.
TEST_F(HelpTest, AMissingHelpTableIsReported) {
  ULONG code = 0;
  HWND hwnd = create_instance("HELPMGR.HLP", &code, PHELPTABLEFROMID(4321));
  ASSERT_NE(hwnd, 0u);
  EXPECT_EQ(code, ULONG{HMERR_HELPTABLE_UNDEFINE});
  WinDestroyHelpInstance(hwnd);
}

// The lookup must climb through parents and owners: a button reaches the frame through its parent,
// the dialog through its owner.
TEST_F(HelpTest, AssociationServesTheFrameAndEverythingBelowAndOwnedByIt) {
  make_app();
  instance = create_instance();
  EXPECT_EQ(WinQueryHelpInstance(client), 0u);
  ASSERT_TRUE(WinAssociateHelpInstance(instance, client));  // the client stands for its frame
  // The dialog's parent is the desktop and its owner is the client, so ownership is its one tie to
  // the application.
  HWND dialog =
      WinCreateWindow(HWND_DESKTOP, WC_FRAME, "owned", 0, 0, 0, 10, 10, client, HWND_TOP, 5, nullptr, nullptr);
  HWND stranger = make_frame("stranger");
  for (HWND hwnd : {frame, client, button(ID_SAVE), dialog}) EXPECT_EQ(WinQueryHelpInstance(hwnd), instance) << hwnd;
  EXPECT_EQ(WinQueryHelpInstance(stranger), 0u);
  EXPECT_EQ(WinQueryHelpInstance(0), 0u);

  EXPECT_FALSE(WinAssociateHelpInstance(stranger, client));  // not an instance
  EXPECT_FALSE(WinAssociateHelpInstance(instance, 0x7777));   // not a window
  EXPECT_TRUE(WinAssociateHelpInstance(0, frame));            // dissociates
  EXPECT_EQ(WinQueryHelpInstance(button(ID_SAVE)), 0u);
  WinDestroyWindow(dialog);
  WinDestroyWindow(stranger);
}

// Checks that destruction takes the help window and the association with it, and that a dead, null
// or foreign handle is refused with FALSE.
TEST_F(HelpTest, DestroyTakesOnlyALiveInstanceAndClosesItsWindow) {
  make_app();
  associated_instance();
  MRESULT shown = WinSendMsg(instance, HM_DISPLAY_HELP, MPFROMSHORT(PANEL_BUTTONS), MPFROMSHORT(HM_RESOURCEID));
  ASSERT_EQ(LONGFROMMR(shown), 0);
  // Kept before the destruction, as the instance cannot be asked for its window afterwards.
  HWND help_frame = help_window();
  ASSERT_TRUE(WinIsWindow(hab, help_frame));
  EXPECT_TRUE(WinDestroyHelpInstance(instance));
  EXPECT_FALSE(WinIsWindow(hab, help_frame));
  EXPECT_FALSE(WinIsWindow(hab, instance));
  EXPECT_EQ(WinQueryHelpInstance(client), 0u);
  EXPECT_FALSE(WinDestroyHelpInstance(instance));  // twice
  EXPECT_FALSE(WinDestroyHelpInstance(0));
  EXPECT_FALSE(WinDestroyHelpInstance(frame));     // a window, but no instance
  // Asking about a dead instance gives an empty result.
  EXPECT_FALSE(os2::help::shown_panel(instance).has_value());
  // Tells TearDown that there is no instance left to destroy.
  instance = 0;
}

// Sends the request and returns the raw result, 0 or an HMERR_ code. The kind says whether the
// panel parameter holds a number or a pointer to a name.
MRESULT display(HWND instance, MPARAM panel, SHORT kind) {
  return WinSendMsg(instance, HM_DISPLAY_HELP, panel, MPFROMSHORT(kind));
}

TEST_F(HelpTest, DisplayHelpFindsPanelsByNumberAndByNameInAnyCase) {
  make_app();
  associated_instance();
  struct Case {
    MPARAM panel;
    SHORT kind;
    ULONG id;
    const char* name;
    const char* title;
  } cases[] = {
      {MPFROMSHORT(PANEL_BUTTONS), HM_RESOURCEID, PANEL_BUTTONS, "", "Buttons"},
      {MPFROMLONG(0x00010000 | PANEL_GENERAL), HM_RESOURCEID, PANEL_GENERAL, "General", "General help"},
      {MPFROMP("WindowList"), HM_PANELNAME, 0, "WindowList", "Window List"},
      {MPFROMP("WINDOWLIST"), HM_PANELNAME, 0, "WindowList", "Window List"},
      {MPFROMP("long"), HM_PANELNAME, PANEL_LONG, "Long", "A long panel"},
  };
  // The second case sets the high word as well: 0x00010000 | 1000 must still find panel 1000, so
  // the low word alone counts. WindowList has no number and reports id 0, while "long" finds the
  // panel named Long with number 1200.
  for (const Case& c : cases) {
    EXPECT_EQ(LONGFROMMR(display(instance, c.panel, c.kind)), 0) << c.title;
    auto shown = os2::help::shown_panel(instance);
    ASSERT_TRUE(shown.has_value()) << c.title;
    EXPECT_EQ(shown->id, c.id);
    EXPECT_EQ(shown->name, c.name);
    EXPECT_EQ(shown->title, c.title);
  }
  // A successful display sends the application no help message.
  EXPECT_TRUE(events().empty());
}

// The failure is told twice, as the result of the message and as an HM_ERROR to the client with
// the same code. A null name counts as an unknown panel.
TEST_F(HelpTest, AnUnknownPanelIsAnErrorToldToTheApplication) {
  make_app();
  associated_instance();
  struct Case {
    MPARAM panel;
    SHORT kind;
  } cases[] = {{MPFROMSHORT(4242), HM_RESOURCEID}, {MPFROMP("NoSuchPanel"), HM_PANELNAME}, {nullptr, HM_PANELNAME}};
  for (const Case& c : cases) {
    // Cleared in each round so that the count of one belongs to this request alone.
    events().clear();
    EXPECT_EQ(LONGFROMMR(display(instance, c.panel, c.kind)), LONG{HMERR_PANEL_NOT_FOUND});
    ASSERT_EQ(events().size(), 1u);
    EXPECT_EQ(events()[0].msg, ULONG{HM_ERROR});
    EXPECT_EQ(LONGFROMMP(events()[0].mp1), LONG{HMERR_PANEL_NOT_FOUND});
  }
  EXPECT_FALSE(os2::help::shown_panel(instance).has_value());
}

// The instance can be associated as usual. Each display request must then give the library error,
// not "panel not found", although the number is a valid one.
TEST_F(HelpTest, WithoutItsLibraryAnInstanceShowsNothing) {
  make_app();
  instance = create_instance("MISSING.HLP");
  ASSERT_TRUE(WinAssociateHelpInstance(instance, client));
  EXPECT_EQ(LONGFROMMR(display(instance, MPFROMSHORT(PANEL_BUTTONS), HM_RESOURCEID)), LONG{HMERR_OPEN_LIB_FILE});
  EXPECT_FALSE(os2::help::shown_panel(instance).has_value());
}

// A dismissed window is kept: the query returns 0 while it is hidden, and the next display shows
// the same handle with the new panel.
TEST_F(HelpTest, DismissHidesTheWindowAndDisplayBringsItBack) {
  make_app();
  associated_instance();
  display(instance, MPFROMSHORT(PANEL_BUTTONS), HM_RESOURCEID);
  HWND first = help_window();
  WinSendMsg(instance, HM_DISMISS_WINDOW, nullptr, nullptr);
  EXPECT_FALSE(shown_id().has_value());
  EXPECT_EQ(help_window(), 0u);
  display(instance, MPFROMSHORT(PANEL_GENERAL), HM_RESOURCEID);
  EXPECT_EQ(shown_id(), ULONG{PANEL_GENERAL});
  EXPECT_EQ(help_window(), first);
}

// Here the window is destroyed behind the instance's back, so the instance must notice that its
// handle is dead and create a new window.
TEST_F(HelpTest, AHelpWindowDestroyedByOtherMeansIsMadeAgain) {
  make_app();
  associated_instance();
  display(instance, MPFROMSHORT(PANEL_BUTTONS), HM_RESOURCEID);
  WinDestroyWindow(help_window());
  EXPECT_FALSE(shown_id().has_value());
  EXPECT_EQ(LONGFROMMR(display(instance, MPFROMSHORT(PANEL_GENERAL), HM_RESOURCEID)), 0);
  EXPECT_EQ(shown_id(), ULONG{PANEL_GENERAL});
}

// No focus is set and no panel is named; the panel comes from the extended help entry of the
// frame.
TEST_F(HelpTest, ExtendedHelpShowsTheFramesExtendedPanel) {
  make_app();
  associated_instance();
  EXPECT_EQ(LONGFROMMR(WinSendMsg(instance, HM_EXT_HELP, nullptr, nullptr)), 0);
  EXPECT_EQ(shown_id(), ULONG{PANEL_GENERAL});
}

// A help table the program keeps in memory: two windows, the second
// (id 1) with a subtable of three words per item.
TEST_F(HelpTest, AHelpTableInMemoryServesAsOneFromTheResources) {
  make_app();
  // The first word gives the words per item, here 2: window id 5, then its panel. A zero id ends
  // the list. The arrays are static because the instance lives on until TearDown, after the test
  // body has returned.
  static USHORT other_subtable[] = {2, 5, PANEL_LONG, 0};
  // With 3 words per item the reader must step over the 99s. Stepping by 2 would read the ids 700,
  // 99 and 1000, and miss ID_SAVE (800).
  static USHORT frame_subtable[] = {3, ID_UNLISTED, PANEL_LONG, 99, ID_SAVE, PANEL_GENERAL, 99, 0};
  static HELPTABLE table[] = {
      {7, reinterpret_cast<PHELPSUBTABLE>(other_subtable), PANEL_BUTTONS},
      {ID_FRAME, reinterpret_cast<PHELPSUBTABLE>(frame_subtable), PANEL_BUTTONS},
      {0, nullptr, 0},
  };
  ULONG code = 1;
  instance = create_instance("HELPMGR.HLP", &code, table);
  EXPECT_EQ(code, 0u);
  ASSERT_TRUE(WinAssociateHelpInstance(instance, client));
  struct Case {
    ULONG focus;
    ULONG panel;
  } cases[] = {{ID_UNLISTED, PANEL_LONG}, {ID_SAVE, PANEL_GENERAL}, {ID_CLEAR, PANEL_BUTTONS}};
  // ID_CLEAR is not in the subtable, so it gets the extended panel from the entry for ID_FRAME.
  // The other two get the panel of their own item.
  for (const Case& c : cases) {
    focus(button(c.focus));
    WinSendMsg(client, WM_HELP, nullptr, nullptr);
    EXPECT_EQ(shown_id(), c.panel) << c.focus;
  }
}

// The active window decides who hears about errors. Association sets it at first, and
// HM_SET_ACTIVE_WINDOW changes or clears it.
TEST_F(HelpTest, QueriesAndTheActiveWindowFollowTheInstancesMessages) {
  make_app();
  associated_instance();
  auto query = [&](USHORT what) {
    return HWND(LONGFROMMR(WinSendMsg(instance, HM_QUERY, MPFROMSHORT(what), nullptr)));
  };
  EXPECT_EQ(query(HMQW_INSTANCE), instance);
  EXPECT_EQ(query(HMQW_ACTIVEWINDOW), frame);  // the frame of the window it was associated with
  EXPECT_EQ(query(HMQW_COVERPAGE), 0u);

  // Errors go to the active window's client; with none set, nowhere.
  EXPECT_TRUE(LONGFROMMR(WinSendMsg(instance, HM_SET_ACTIVE_WINDOW, nullptr, nullptr)));
  EXPECT_EQ(query(HMQW_ACTIVEWINDOW), 0u);
  display(instance, MPFROMSHORT(4242), HM_RESOURCEID);
  EXPECT_TRUE(events().empty());
  // A button is passed, yet the query returns its frame, and the error then arrives at that
  // frame's client.
  WinSendMsg(instance, HM_SET_ACTIVE_WINDOW, MPFROMHWND(button(ID_SAVE)), nullptr);
  EXPECT_EQ(query(HMQW_ACTIVEWINDOW), frame);
  display(instance, MPFROMSHORT(4242), HM_RESOURCEID);
  EXPECT_EQ(events().size(), 1u);
}

TEST_F(HelpTest, LoadHelpTableReplacesTheTable) {
  make_app();
  associated_instance();
  // Maps ID_SAVE to PANEL_LONG, where the table loaded at creation gives PANEL_BUTTONS, so the
  // panel shown tells which table was used.
  static USHORT subtable[] = {2, ID_SAVE, PANEL_LONG, 0};
  static HELPTABLE table[] = {{ID_FRAME, reinterpret_cast<PHELPSUBTABLE>(subtable), PANEL_LONG}, {0, nullptr, 0}};
  EXPECT_EQ(LONGFROMMR(WinSendMsg(instance, HM_LOAD_HELP_TABLE, MPFROMP(table), nullptr)), 0);
  focus(button(ID_SAVE));
  WinSendMsg(client, WM_HELP, nullptr, nullptr);
  EXPECT_EQ(shown_id(), ULONG{PANEL_LONG});
  // A resource id that does not exist is refused with the same code as at creation.
  EXPECT_EQ(LONGFROMMR(WinSendMsg(instance, HM_LOAD_HELP_TABLE, MPFROMP(PHELPTABLEFROMID(4321)), nullptr)),
            LONG{HMERR_HELPTABLE_UNDEFINE});
}

}  // namespace
}  // namespace helptest
