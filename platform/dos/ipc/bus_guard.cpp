// The SIGBUS guard for shared mappings; see bus_guard.h.
#include "dos/ipc/bus_guard.h"

#include <signal.h>
#include <sys/mman.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <mutex>

#include "dos/ipc/shared_arena.h"

namespace os2::ipc {
namespace {

// A process opens one registry table per runtime directory it uses; a few
// suffice, and a full list only leaves later tables unguarded.
constexpr size_t kMaxRanges = 16;

struct Range {
  std::atomic<uintptr_t> begin{0};
  std::atomic<uintptr_t> end{0};
};

Range g_ranges[kMaxRanges];
std::atomic<size_t> g_range_count{0};
std::atomic<uint64_t> g_caught{0};
struct sigaction g_previous{};

bool ours(uintptr_t address) {
  if (in_arena(address)) return true;
  size_t count = std::min(g_range_count.load(std::memory_order_acquire), kMaxRanges);
  for (size_t i = 0; i < count; ++i)
    if (address >= g_ranges[i].begin.load() && address < g_ranges[i].end.load()) return true;
  return false;
}

// Hands a signal that is not ours to whoever handled SIGBUS before; with
// the default action, that action is restored and the fault, which
// happens again on return, ends the process as it would have.
void pass_on(int signo, siginfo_t* info, void* context) {
  if (g_previous.sa_flags & SA_SIGINFO) {
    if (g_previous.sa_sigaction) return g_previous.sa_sigaction(signo, info, context);
  } else if (g_previous.sa_handler != SIG_DFL && g_previous.sa_handler != SIG_IGN) {
    return g_previous.sa_handler(signo);
  }
  signal(SIGBUS, SIG_DFL);
}

void on_bus_error(int signo, siginfo_t* info, void* context) {
  auto address = reinterpret_cast<uintptr_t>(info->si_addr);
  if (info->si_code != BUS_ADRERR || !ours(address)) return pass_on(signo, info, context);
  uintptr_t page = address & ~(static_cast<uintptr_t>(page_size()) - 1);
  // mmap is a plain system call here; nothing in the handler allocates.
  void* at = ::mmap(reinterpret_cast<void*>(page), page_size(), PROT_READ | PROT_WRITE,
                    MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED, -1, 0);
  if (at == MAP_FAILED) return pass_on(signo, info, context);
  g_caught.fetch_add(1, std::memory_order_relaxed);
}

}  // namespace

void install_bus_guard() {
  static std::once_flag once;
  std::call_once(once, [] {
    struct sigaction action{};
    action.sa_sigaction = on_bus_error;
    action.sa_flags = SA_SIGINFO | SA_ONSTACK | SA_RESTART;
    sigemptyset(&action.sa_mask);
    ::sigaction(SIGBUS, &action, &g_previous);
  });
}

void guard_range(const void* begin, size_t size) {
  static std::mutex mutex;
  std::lock_guard lock(mutex);
  size_t index = g_range_count.load();
  if (index >= kMaxRanges) return;
  auto start = reinterpret_cast<uintptr_t>(begin);
  g_ranges[index].begin.store(start);
  g_ranges[index].end.store(start + size);
  g_range_count.store(index + 1, std::memory_order_release);
}

uint64_t bus_faults_caught() { return g_caught.load(std::memory_order_relaxed); }

}  // namespace os2::ipc
