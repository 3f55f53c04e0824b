// While the pointer rests, Quenvale sleeps: no thread of it wakes up.
#include "quenvale_process.h"  // first: Xlib's macros break GoogleTest

#include <thread>

namespace qv_e2e {
namespace {

using namespace std::chrono_literals;

TEST_F(QuenvaleProcessTest, RestingPointerMakesNoWakeUps) {
  set_titles("Upper Left", 0, {"Alpha"});
  unsigned long alpha = start_program("Alpha", 300, 200);
  start_quenvale();
  // A corner acts once, so the whole path has run and settled.
  ASSERT_TRUE(arrive_until(0, 0, [&] { return active() == alpha; }));
  std::this_thread::sleep_for(500ms);
  uint64_t before = context_switches(m_quenvale);
  std::this_thread::sleep_for(3s);
  EXPECT_EQ(context_switches(m_quenvale), before);
}

}  // namespace
}  // namespace qv_e2e
