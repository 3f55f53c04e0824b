// The agent's tests run the real thing: TOLVANE registers VINTREL in the
// case's own system profile, then the shell host starts and builds the
// agent class. After each case no queue endpoint or shared block is left in
// the runtime directory and the host process is gone.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "host_process.h"
#include "os2.h"
#include "wps_fixture.h"

namespace agent_test {

class AgentHostTest : public wps_test::WpsEnvironmentTest {
 protected:
  void TearDown() override;

  // tolvane i, then the shell host; true once the agent serves.
  bool start_agent();
  // Stops the host and waits for it; true when it ended cleanly.
  bool stop_host();
  // Kills the host (as a crash would), then starts and stops a host once
  // more so that the names the dead one held are cleaned up.
  void kill_host_and_clean_up();

  std::string os2_name(const std::filesystem::path& path);
  HOBJECT handle_of(const std::filesystem::path& path);
  // Opens the object's default view in the host.
  bool open_view(HOBJECT object, const char* setup = "OPEN=DEFAULT");

  std::optional<wps_test::HostProcess> m_host;
};

// Whether the agent's main queue exists now.
bool agent_running();

}  // namespace agent_test
