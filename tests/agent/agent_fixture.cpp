// The agent test environment; see agent_fixture.h.
#include "agent_fixture.h"

#include <signal.h>

#include <chrono>
#include <thread>

#include "agent_protocol.h"
#include "program_run.h"
#include "wps/host_client.h"
#include "wps/path_bridge.h"

namespace agent_test {

using namespace std::chrono_literals;

// Probes by opening the queue by name, which succeeds only while some process holds a queue of
// that name, and closes it again so that the probe keeps nothing. start_agent polls this to learn
// when the agent serves.
bool agent_running() {
  PID pid = 0;
  HQUEUE queue = 0;
  if (DosOpenQueue(&pid, &queue, AGENT_MAIN_QUEUE) != NO_ERROR) return false;
  DosCloseQueue(queue);
  return true;
}

void AgentHostTest::TearDown() {
  if (m_host) {
    // Read before stop_host, which empties m_host. Signal 0 delivers nothing and only asks whether
    // the process exists, so a nonzero result means it is gone.
    pid_t pid = m_host->pid();
    EXPECT_TRUE(stop_host());
    if (pid > 0) {
      EXPECT_NE(::kill(pid, 0), 0) << "the shell host is still there";
    }
  }
  WpsEnvironmentTest::TearDown();
}

bool AgentHostTest::start_agent() {
  ProgramRun run = run_program("tolvane", {"i"});
  // TOLVANE exits with 1 even when registering fails, so this shows only that it ran; a failed
  // registration surfaces as the timeout below.
  if (run.status != 1) return false;
  m_host.emplace();
  if (!m_host->start()) return false;
  // The server thread creates its queue just after the class is built.
  for (auto give_up = std::chrono::steady_clock::now() + 10s; std::chrono::steady_clock::now() < give_up;) {
    if (agent_running()) return true;
    std::this_thread::sleep_for(5ms);
  }
  return false;
}

bool AgentHostTest::stop_host() {
  if (!m_host) return true;
  // A host without a process counts as ended cleanly. An empty status from stop() compares unequal
  // to 0 and so gives false.
  std::optional<int> status = m_host->pid() > 0 ? m_host->stop() : std::optional<int>(0);
  m_host.reset();
  return status == 0;
}

void AgentHostTest::kill_host_and_clean_up() {
  // Needs a host already in m_host, since the optional is dereferenced unchecked.
  m_host->signal(SIGKILL);
  m_host.emplace();
  ASSERT_TRUE(m_host->start());
  EXPECT_TRUE(stop_host());
}

std::string AgentHostTest::os2_name(const std::filesystem::path& path) {
  return os2::wps::os2_name_of(path).value_or("");
}

HOBJECT AgentHostTest::handle_of(const std::filesystem::path& path) {
  return os2::wps::client_query_object(os2_name(path).c_str());
}

bool AgentHostTest::open_view(HOBJECT object, const char* setup) {
  return os2::wps::client_set_object_data(object, setup) != FALSE;
}

}  // namespace agent_test
