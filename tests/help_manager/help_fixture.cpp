/*
 * Builds a small PM application around a help instance and drives it with posted keys and
 * simulated mouse clicks. A test calls make_app first, then creates an instance and associates it
 * with the client, because association needs the window. The client's window procedure records
 * help messages in static storage that SetUp resets, so the test body can read what the help
 * manager told the application. Input helpers pump the queue before they return, so their effects
 * can be checked at once.
 */
#include "help_fixture.h"

namespace helptest {

namespace {

constexpr const char* kClientClass = "HelpTestClient";

// A range test, which counts every message value between the two ends as a help message.
bool is_help_message(ULONG msg) { return msg >= HM_DISMISS_WINDOW && msg <= HM_EXT_HELP_UNDEFINED; }

// WM_HELP is not handled here and so reaches WinDefWindowProc, whose default help processing the
// routing tests exercise.
MRESULT EXPENTRY client_proc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  if (is_help_message(msg)) HelpTest::events().push_back({msg, mp1, mp2});
  if (msg == HM_HELPSUBITEM_NOT_FOUND) return MRFROMLONG(HelpTest::subitem_answer());
  return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

}  // namespace

// Static because the window procedure is a plain function without a fixture object to store into.
std::vector<HelpEvent>& HelpTest::events() {
  static std::vector<HelpEvent> list;
  return list;
}

BOOL& HelpTest::subitem_answer() {
  static BOOL answer = FALSE;
  return answer;
}

void HelpTest::SetUp() {
  PmTest::SetUp();
  events().clear();
  subitem_answer() = FALSE;
  ASSERT_TRUE(WinRegisterClass(hab, kClientClass, client_proc, 0, 0));
}

// The windows go before the base fixture is torn down, since these calls still need hab. A test
// that destroys the instance itself sets the member to 0.
void HelpTest::TearDown() {
  if (instance) WinDestroyHelpInstance(instance);
  if (frame && WinIsWindow(hab, frame)) WinDestroyWindow(frame);
  PmTest::TearDown();
}

void HelpTest::make_app() {
  ULONG flags = FCF_TITLEBAR | FCF_SYSMENU;
  frame = WinCreateStdWindow(HWND_DESKTOP, 0, &flags, kClientClass, "App", 0, 0, ID_FRAME, &client);
  ASSERT_NE(frame, 0u);
  WinSetWindowPos(frame, HWND_TOP, 40, 40, 400, 200, SWP_MOVE | SWP_SIZE);
  struct Item {
    ULONG id;
    const char* text;
    ULONG style;
  };
  // BS_NOPOINTERFOCUS keeps a click on Help from taking the focus, which decides the panel shown.
  const Item items[] = {{ID_SAVE, "Save", 0},
                        {ID_RELOAD, "Reload", 0},
                        {ID_CLEAR, "Clear", 0},
                        {ID_HELPBUTTON, "Help", BS_HELP | BS_NOPOINTERFOCUS},
                        {ID_UNLISTED, "Other", 0}};
  // Buttons 60 wide at steps of 65 start at 5, 70, 135, 200 and 265.
  LONG x = 5;
  for (const Item& item : items) {
    HWND b = WinCreateWindow(client, WC_BUTTON, item.text, WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON | item.style, x, 5,
                             60, 24, client, HWND_TOP, item.id, nullptr, nullptr);
    ASSERT_NE(b, 0u) << item.text;
    x += 65;
  }
  WinShowWindow(frame, TRUE);
  WinSetActiveWindow(HWND_DESKTOP, frame);
  pmtest::pump(hab);
}

HWND HelpTest::create_instance(const char* library, ULONG* code, PHELPTABLE table, ULONG show_ids) {
  HELPINIT init{};
  init.cb = sizeof(HELPINIT);
  // A marker value, so a return code that was not written cannot pass for success.
  init.ulReturnCode = 0xdead;
  init.phtHelpTable = table;
  init.pszHelpWindowTitle = const_cast<PSZ>("Help Test");
  init.fShowPanelId = show_ids;
  init.pszHelpLibraryName = const_cast<PSZ>(library);
  HWND hwnd = WinCreateHelpInstance(hab, &init);
  if (code) *code = init.ulReturnCode;
  return hwnd;
}

HWND HelpTest::associated_instance() {
  ULONG code = 1;
  instance = create_instance("HELPMGR.HLP", &code);
  EXPECT_EQ(code, 0u);
  EXPECT_TRUE(WinAssociateHelpInstance(instance, client));
  return instance;
}

std::optional<ULONG> HelpTest::shown_id() const {
  auto shown = os2::help::shown_panel(instance);
  if (!shown) return std::nullopt;
  return shown->id;
}

// The key goes to whichever window has the focus at the time of the call. Passing KC_KEYUP turns
// it into a release.
void HelpTest::vkey(USHORT virtual_key, USHORT extra_flags) {
  WinPostMsg(WinQueryFocus(HWND_DESKTOP), WM_CHAR, MPFROMSH2CH(KC_VIRTUALKEY | extra_flags, 1, 0),
             MPFROM2SHORT(0, virtual_key));
  pmtest::pump(hab);
}

void HelpTest::click(HWND hwnd) {
  RECTL r;
  WinQueryWindowRect(hwnd, &r);
  click(hwnd, {(r.xLeft + r.xRight) / 2, (r.yBottom + r.yTop) / 2});
}

// The point is taken by value because the mapping overwrites it with desktop coordinates. Pumping
// after each step lets the move, press and release be handled one after another.
void HelpTest::click(HWND hwnd, POINTL at) {
  WinMapWindowPoints(hwnd, HWND_DESKTOP, &at, 1);
  desk().move_pointer(at.x, at.y);
  pmtest::pump(hab);
  desk().press_button(os2::desktop::kButton1);
  pmtest::pump(hab);
  desk().release_button(os2::desktop::kButton1);
  pmtest::pump(hab);
}

}  // namespace helptest
