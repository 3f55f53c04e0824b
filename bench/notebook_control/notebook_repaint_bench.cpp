// The cost of repainting the settings window whole: a 295 x 255 dialog-unit
// main window holding the notebook (four tabs, the top page a dialog of 30
// check boxes, static texts, push buttons, entry fields and list boxes) and
// the button row under the notebook. The goal is under 2 ms for one full
// repaint.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "desktop/memory_desktop.h"
#include "os2.h"

namespace {

MRESULT EXPENTRY client_proc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

// Pages are dialogs, so their defaults come from WinDefDlgProc rather than the WinDefWindowProc
// used for the client.
MRESULT EXPENTRY page_proc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  return WinDefDlgProc(hwnd, msg, mp1, mp2);
}

struct SettingsWindow {
  SettingsWindow() {
    os2::desktop::memory_desktop()->reset();
    hab = WinInitialize(0);
    hmq = WinCreateMsgQueue(hab, 0);
    WinRegisterClass(hab, "BenchClient", client_proc, 0, 0);
    ULONG flags = FCF_TITLEBAR | FCF_SYSMENU;
    // Created without WS_VISIBLE, and shown by SWP_SHOW only once its size has been worked out.
    frame = WinCreateStdWindow(HWND_DESKTOP, 0, &flags, "BenchClient", "Settings", 0, 0, 1, &client);
    const char font[] = "8.Helv";
    WinSetPresParam(client, PP_FONTNAMESIZE, sizeof font, const_cast<char*>(font));
    POINTL size{295, 255};
    // TRUE converts dialog units to pixels in place, so from here size holds pixels. The extra 8
    // and 30 below leave room for the frame around the client.
    WinMapDlgPoints(client, &size, 1, TRUE);
    WinSetWindowPos(frame, 0, 10, 10, size.x + 8, size.y + 30, SWP_MOVE | SWP_SIZE | SWP_SHOW);
    RECTL c;
    WinQueryWindowRect(client, &c);
    // The buttons start at x = 5, 70, 135 and 200, each 60 wide with a gap of 5. Their tops are at
    // 5 + 22 = 27, which leaves 5 pixels below the notebook at y = 32.
    for (int i = 0; i < 4; ++i)
      WinCreateWindow(client, WC_BUTTON, "~Button", WS_VISIBLE, 5 + i * 65, 5, 60, 22, client, HWND_TOP, 800 + i,
                      nullptr, nullptr);
    // Starts with no size and is placed only after its colors and tab dimensions are set.
    notebook = WinCreateWindow(client, WC_NOTEBOOK, nullptr, 0x80032D44u, 0, 0, 0, 0, client, HWND_TOP, 42,
                               nullptr, nullptr);
    WinSendMsg(notebook, BKM_SETNOTEBOOKCOLORS, MPFROMLONG(SYSCLR_FIELDBACKGROUND),
               MPFROMLONG(BKA_BACKGROUNDPAGECOLORINDEX));
    WinSendMsg(notebook, BKM_SETDIMENSIONS, MPFROM2SHORT(80, 25), MPFROMSHORT(BKA_MAJORTAB));
    // The width leaves 5 pixels on each side; the height leaves 32 below for the buttons and 5
    // above.
    WinSetWindowPos(notebook, 0, 5, 32, c.xRight - 10, c.yTop - 37, SWP_MOVE | SWP_SIZE);
    static const char* const tabs[] = {"~Window List", "~Objects", "O~ptions", "~About"};
    // Zero means that no page has been inserted yet, so only the first id is kept. BKA_LAST
    // appends, which keeps the tabs in array order.
    ULONG first = 0;
    for (const char* tab : tabs) {
      ULONG id = LONGFROMMR(WinSendMsg(notebook, BKM_INSERTPAGE, nullptr,
                                       MPFROM2SHORT(BKA_MAJOR | BKA_AUTOPAGESIZE | BKA_STATUSTEXTON, BKA_LAST)));
      WinSendMsg(notebook, BKM_SETTABTEXT, MPFROMLONG(id), MPFROMP(tab));
      WinSendMsg(notebook, BKM_SETSTATUSLINETEXT, MPFROMLONG(id), MPFROMP("Tab 1 of 4"));
      if (!first) first = id;
    }
    HWND page = WinLoadDlg(notebook, notebook, page_proc, 0, 100, nullptr);
    for (ULONG list : {500u, 501u})
      for (int i = 0; i < 12; ++i)
        WinSendDlgItemMsg(page, list, LM_INSERTITEM, MPFROMSHORT(LIT_END), MPFROMP("A program's window title"));
    // Only the first page gets a dialog window; the other three have just their tab and status
    // text.
    WinSendMsg(notebook, BKM_SETPAGEWINDOWHWND, MPFROMLONG(first), MPFROMHWND(page));
    WinSendMsg(notebook, BKM_TURNTOPAGE, MPFROMLONG(first), nullptr);
    // Paints once before any timing, and before the optional image is written, so the image shows
    // a finished window.
    WinUpdateWindow(frame);
    // NOTEBOOK_BENCH_PNG=path shows what is measured.
    if (const char* png = std::getenv("NOTEBOOK_BENCH_PNG")) os2::desktop::memory_desktop()->write_screen_image(png);
  }
  ~SettingsWindow() {
    WinDestroyWindow(frame);
    WinDestroyMsgQueue(hmq);
    WinTerminate(hab);
  }
  HAB hab = 0;
  HMQ hmq = 0;
  HWND frame = 0, client = 0, notebook = 0;
};

void BM_FullRepaint(benchmark::State& state) {
  SettingsWindow w;
  for (auto _ : state) {
    // TRUE includes the child windows, so the notebook, its page and the buttons are repainted
    // along with the frame.
    WinInvalidateRect(w.frame, nullptr, TRUE);
    WinUpdateWindow(w.frame);
  }
}
BENCHMARK(BM_FullRepaint)->Unit(benchmark::kMicrosecond);

void BM_TurnPage(benchmark::State& state) {
  SettingsWindow w;
  ULONG first = LONGFROMMR(WinSendMsg(w.notebook, BKM_QUERYPAGEID, nullptr, MPFROM2SHORT(BKA_FIRST, 0)));
  ULONG second = LONGFROMMR(WinSendMsg(w.notebook, BKM_QUERYPAGEID, MPFROMLONG(first), MPFROM2SHORT(BKA_NEXT, 0)));
  // The constructor leaves the first page on top, so the first pass turns to the second and later
  // ones alternate. Each turn is therefore a real change, between the page with the dialog and one
  // without.
  bool flip = false;
  for (auto _ : state) {
    WinSendMsg(w.notebook, BKM_TURNTOPAGE, MPFROMLONG(flip ? first : second), nullptr);
    WinUpdateWindow(w.frame);
    flip = !flip;
  }
}
BENCHMARK(BM_TurnPage)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
