// While the pointer rests, Quenvale sleeps: no thread of it wakes up.
#include "quenvale_process.h"  // first: Xlib's macros break GoogleTest

#include <thread>

#include "wake_ups.h"

namespace qv_e2e {
namespace {

using namespace std::chrono_literals;

TEST_F(QuenvaleProcessTest, RestingPointerMakesNoWakeUps) {
  start_program("Alpha", 300, 200);
  start_quenvale();
  // The pointer moves over the screen, away from every place (one that
  // acts keeps a timer running for seconds), then rests.
  for (int x = 200; x <= 1000; x += 50) move_pointer(x, 400);
  move_pointer(kRestX, kRestY);
  std::this_thread::sleep_for(500ms);
  uint64_t before = x11_test::context_switches(m_quenvale);
  std::this_thread::sleep_for(3s);
  EXPECT_EQ(x11_test::context_switches(m_quenvale), before);
}

}  // namespace
}  // namespace qv_e2e
