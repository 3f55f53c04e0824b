// The cost of one message: sent on the same thread, and posted then taken
// and dispatched by the queue.
#include <benchmark/benchmark.h>

#include "os2.h"

namespace {

// Both benchmarks aim WM_USER at a window whose procedure returns mp1 at once, so the loops time
// message delivery rather than handling. Each builds its own Pm before timing starts.
MRESULT EXPENTRY counting_proc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  if (msg == WM_USER) return mp1;
  return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

struct Pm {
  Pm() {
    hab = WinInitialize(0);
    hmq = WinCreateMsgQueue(hab, 0);
    WinRegisterClass(hab, "BenchWindow", counting_proc, 0, 0);
    hwnd = WinCreateWindow(HWND_OBJECT, "BenchWindow", "", 0, 0, 0, 0, 0, 0, HWND_TOP, 1, nullptr, nullptr);
  }
  ~Pm() {
    // The queue was created on this anchor block, so it goes before WinTerminate gives the block
    // up.
    WinDestroyMsgQueue(hmq);
    WinTerminate(hab);
  }
  HAB hab;
  HMQ hmq;
  HWND hwnd;
};

void BM_SendMessage(benchmark::State& state) {
  Pm pm;
  for (auto _ : state) benchmark::DoNotOptimize(WinSendMsg(pm.hwnd, WM_USER, MPFROMLONG(1), 0));
}
BENCHMARK(BM_SendMessage);

void BM_PostAndDispatch(benchmark::State& state) {
  Pm pm;
  QMSG q;
  for (auto _ : state) {
    WinPostMsg(pm.hwnd, WM_USER, MPFROMLONG(1), 0);
    // PM_REMOVE takes the message out, so the queue does not grow from pass to pass.
    WinPeekMsg(pm.hab, &q, 0, 0, 0, PM_REMOVE);
    benchmark::DoNotOptimize(WinDispatchMsg(pm.hab, &q));
  }
}
BENCHMARK(BM_PostAndDispatch);

}  // namespace

BENCHMARK_MAIN();
