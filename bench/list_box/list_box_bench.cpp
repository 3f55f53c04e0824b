// A list box of 1,000 items on the memory desktop: filling it (1,000
// LM_INSERTITEM at the end), searching it for its last item, and a full
// repaint of the box showing a selection and its scroll bar.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "desktop/memory_desktop.h"
#include "os2.h"

namespace {

constexpr int kItems = 1000;

struct Box {
  Box() {
    os2::desktop::memory_desktop()->reset();
    hab = WinInitialize(0);
    hmq = WinCreateMsgQueue(hab, 0);
    ULONG flags = FCF_TITLEBAR;
    frame = WinCreateStdWindow(HWND_DESKTOP, WS_VISIBLE, &flags, nullptr, "Bench", 0, 0, 1, nullptr);
    WinSetWindowPos(frame, HWND_TOP, 50, 50, 400, 400, SWP_MOVE | SWP_SIZE | SWP_SHOW);
    // The list is a child of the frame, so destroying the frame in the destructor takes it along.
    list = WinCreateWindow(frame, WC_LISTBOX, "", WS_VISIBLE, 10, 10, 300, 300, frame, HWND_TOP, 300, nullptr,
                           nullptr);
    for (int i = 0; i < kItems; ++i) texts.push_back("Window title number " + std::to_string(i));
  }
  // Undone in reverse order: windows need their queue, and the queue needs its anchor block.
  ~Box() {
    WinDestroyWindow(frame);
    WinDestroyMsgQueue(hmq);
    WinTerminate(hab);
  }
  // Emptying first keeps repeated fills at 1,000 items instead of growing the list with each pass.
  void fill() const {
    WinSendMsg(list, LM_DELETEALL, nullptr, nullptr);
    for (const auto& t : texts) WinSendMsg(list, LM_INSERTITEM, MPFROMSHORT(LIT_END), MPFROMP(t.c_str()));
  }
  // WinPeekMsg returns FALSE on an empty queue where WinGetMsg would wait, so the loop ends once
  // nothing is left.
  void drain() const {
    QMSG q;
    while (WinPeekMsg(hab, &q, 0, 0, 0, PM_REMOVE)) WinDispatchMsg(hab, &q);
  }
  HAB hab;
  HMQ hmq;
  HWND frame, list;
  std::vector<std::string> texts;
};

void BM_Fill1000(benchmark::State& state) {
  Box box;
  for (auto _ : state) {
    box.fill();
    box.drain();
  }
}
BENCHMARK(BM_Fill1000)->Unit(benchmark::kMicrosecond);

void BM_SearchLastOf1000(benchmark::State& state) {
  Box box;
  box.fill();
  // "Window title number 999" shares its first 20 characters with every other item, so comparisons
  // cannot fail on the first letter.
  const char* last = box.texts.back().c_str();
  for (auto _ : state)
    benchmark::DoNotOptimize(WinSendMsg(box.list, LM_SEARCHSTRING, MPFROM2SHORT(0, LIT_FIRST), MPFROMP(last)));
}
BENCHMARK(BM_SearchLastOf1000)->Unit(benchmark::kMicrosecond);

void BM_Repaint1000(benchmark::State& state) {
  Box box;
  box.fill();
  // Item 2 is the third, as indexes start at 0. Draining afterwards keeps the paint caused by
  // filling and selecting out of the first timed pass.
  WinSendMsg(box.list, LM_SELECTITEM, MPFROMSHORT(2), MPFROMLONG(TRUE));
  box.drain();
  for (auto _ : state) {
    WinInvalidateRect(box.list, nullptr, FALSE);
    // Paints the invalid area before returning, so the loop needs no message pump.
    WinUpdateWindow(box.list);
  }
}
BENCHMARK(BM_Repaint1000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
