// The switch requests in progress. Each tries for up to
// AGENT_SWITCH_SECONDS_MAX; the agent makes one attempt of every request in
// a round and reads its queue between rounds, so that the name and handle
// requests behind them are answered at once instead of after every switch
// before them.
#include <algorithm>
#include <vector>

#include "agent_server.h"
#include "agent_switch.h"

namespace {

// A client waits for each of its switch requests; a few at once, and a
// bound on all, keep a flood of them from costing the agent more than a
// few attempts per round. Past either bound a request is answered 0 at once.
constexpr size_t kMaxPerClient = 4;
constexpr size_t kMaxInProgress = 32;

struct SwitchInProgress {
  SWITCHJOB job;
  PID client;
  PVOID block;
  PVOID replyData;
};

std::vector<SwitchInProgress>& in_progress() {
  // The agent's thread only; never destroyed, as that thread outlives exit.
  static auto* requests = new std::vector<SwitchInProgress>;
  return *requests;
}

bool room_for(PID client) {
  const std::vector<SwitchInProgress>& all = in_progress();
  auto mine = std::count_if(all.begin(), all.end(), [&](const auto& r) { return r.client == client; });
  return all.size() < kMaxInProgress && static_cast<size_t>(mine) < kMaxPerClient;
}

}  // namespace

void StartSwitchRequest(const AGENTREQUEST* request, PID client) {
  SwitchInProgress started = {{}, client, request->pBlock, request->pReplyData};
  if (!request->pBlock || !room_for(client) || !SwitchJobStart(&request->switchTo, &started.job))
    return AnswerSwitchRequest(request->pBlock, request->pReplyData, 0);
  in_progress().push_back(started);
}

BOOL SwitchRequestsPending() { return !in_progress().empty(); }

void RunSwitchRound() {
  std::vector<SwitchInProgress>& all = in_progress();
  std::erase_if(all, [](SwitchInProgress& r) {
    BOOL done = SwitchJobAttempt(&r.job);
    if (!done && r.job.triesLeft > 0) return false;
    AnswerSwitchRequest(r.block, r.replyData, done ? 1 : 0);
    return true;
  });
}
