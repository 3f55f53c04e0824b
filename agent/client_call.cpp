// The client side's shared steps; see client_call.h.
#include "client_call.h"

#include <sched.h>
#include <signal.h>
#include <stdio.h>
#include <time.h>

#include <cerrno>

namespace {

// A zombie counts as gone: it will never answer.
bool process_alive(PID pid) {
  if (pid == 0) return false;
  if (::kill(static_cast<pid_t>(pid), 0) != 0 && errno != EPERM) return false;
  char path[64];
  snprintf(path, sizeof path, "/proc/%u/stat", static_cast<unsigned>(pid));
  FILE* file = fopen(path, "r");
  if (!file) return true;
  char state = '?';
  // "pid (comm) state": comm may hold spaces, so find its closing bracket.
  int c;
  while ((c = fgetc(file)) != EOF && c != ')') {
  }
  if (c == ')' && fscanf(file, " %c", &state) != 1) state = '?';
  fclose(file);
  return state != 'Z' && state != 'X';
}

double seconds_now() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

void pause_briefly(unsigned round) {
  // The first rounds only yield, so a quick answer costs no sleep.
  if (round < 200) {
    sched_yield();
    return;
  }
  timespec pause{0, 1000000L};
  nanosleep(&pause, nullptr);
}

}  // namespace

void ReleaseAgentCall(AGENTCALL* call) {
  if (call->hqReply) DosCloseQueue(call->hqReply);
  if (call->hqMain) DosCloseQueue(call->hqMain);
  if (call->pBlock) DosFreeMem(call->pBlock);
  call->hqReply = 0;
  call->hqMain = 0;
  call->pBlock = NULL;
}

// The protocol asks for DCWW_WAIT without a limit; polling instead lets the
// call notice an agent that died with the request in hand.
BOOL AwaitAgentReply(const AGENTCALL* call, ULONG ulLimitSeconds, AGENTREPLY* reply) {
  const double give_up = seconds_now() + ulLimitSeconds;
  for (unsigned round = 0;; ++round) {
    REQUESTDATA request = {};
    ULONG length = 0;
    PVOID data = NULL;
    BYTE priority = 0;
    APIRET rc = DosReadQueue(call->hqReply, &request, &length, &data, 0, DCWW_NOWAIT, &priority, 0);
    if (rc == NO_ERROR) {
      reply->ulValue = length;
      reply->pData = data;
      return TRUE;
    }
    if (rc != ERROR_QUE_EMPTY) return FALSE;
    // Checked now and then only: looking at the process costs more than a read.
    if (round >= 200 && round % 16 == 0 && (!process_alive(call->pidAgent) || seconds_now() > give_up)) return FALSE;
    pause_briefly(round);
  }
}
