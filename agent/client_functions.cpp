// VINTREL's client functions: HObjectFromID, QueryPathTitle and
// SwitchToObject. They run in the caller's process and thread and put one
// question each to the agent inside the shell host over the protocol of
// agent_protocol.h. Only the connection to the agent's main queue is kept
// between calls; every path deletes the reply queue the call created and
// releases its access to its block.
#include <string.h>

#include <atomic>
#include <cstdint>

#include "agent_protocol.h"
#include "bounded_text.h"
#include "client_call.h"
#include "vintrel.h"
#include "vintrel_export.h"

namespace {

BOOL create_reply_queue(AGENTCALL* call, PCSZ name) {
  return DosCreateQueue(&call->hqReply, AGENT_QUEUE_TYPE, name) == NO_ERROR;
}

// The non-null data address that asks the agent to resolve shadows. The
// agent never reads through it, only names its reply by it, so it is made
// unique to the call in the whole system: the process id and a count, with
// the top bits set so that it is no address of any process.
PVOID call_marker() {
  static std::atomic<uint32_t> count{0};
  uint64_t value = (uint64_t{0xF} << 60) | (uint64_t{CallerProcessId()} << 28) |
                   ((count.fetch_add(1) + 1) & 0x0FFFFFFFu);
  return reinterpret_cast<PVOID>(static_cast<uintptr_t>(value));
}

// The handle request, up to its reply; 0 on any failure.
HOBJECT ask_handle(AGENTCALL* call, ULONG record, ULONG resolve_shadow) {
  PVOID marker = resolve_shadow ? call_marker() : NULL;
  if (!ConnectAgent(call) || !create_reply_queue(call, AGENT_GETHANDLE_QUEUE)) return 0;
  if (!SendAgentRequest(call, AGREQ_GETHANDLE, record, marker)) return 0;
  // Without a marker the reply is named by the record: an earlier reply for
  // the same record answers the same question.
  PVOID name = marker ? marker : reinterpret_cast<PVOID>(static_cast<uintptr_t>(record));
  AGENTREPLY reply = {};
  if (!AwaitAgentReply(call, name, AGENT_REPLY_LIMIT, &reply)) return 0;
  return reply.ulValue;
}

// The name request, up to its reply; the answer is in the block on TRUE.
BOOL ask_name(AGENTCALL* call, HOBJECT hobject, ULONG resolve_shadow, ULONG real_name) {
  if (DosAllocSharedMem(&call->pBlock, NULL, GETNAME_ALLOC_SIZE, AGENT_BLOCK_FLAGS) != NO_ERROR) return FALSE;
  GETNAMEBLOCK* block = static_cast<GETNAMEBLOCK*>(call->pBlock);
  block->in.fResolveShadow = resolve_shadow ? 1 : 0;
  block->in.fRealName = real_name ? 1 : 0;
  if (!ConnectAgent(call) || !create_reply_queue(call, AGENT_GETNAME_QUEUE)) return FALSE;
  if (!SendAgentRequest(call, AGREQ_GETNAME, hobject, call->pBlock)) return FALSE;
  AGENTREPLY reply = {};
  return AwaitAgentReply(call, call->pBlock, AGENT_REPLY_LIMIT, &reply);
}

// The switch request; the agent's result when the call waited for it.
ULONG ask_switch(AGENTCALL* call, HOBJECT hobject, ULONG view, ULONG seconds, ULONG wait) {
  if (DosAllocSharedMem(&call->pBlock, NULL, sizeof(SWITCHTOBLOCK), AGENT_BLOCK_FLAGS) != NO_ERROR) return 0;
  SWITCHTOBLOCK* block = static_cast<SWITCHTOBLOCK*>(call->pBlock);
  block->hobject = hobject;
  block->view = view;
  block->seconds = seconds;
  // A reply queue taken by another waiting switch request: send, but do not wait.
  if (wait && !create_reply_queue(call, AGENT_SWITCHTO_QUEUE)) call->hqReply = 0;
  if (!ConnectAgent(call) || !SendAgentRequest(call, AGREQ_SWITCHTO, sizeof(SWITCHTOBLOCK), call->pBlock)) return 0;
  if (!call->hqReply) return 0;
  AGENTREPLY reply = {};
  // The agent tries for up to seconds x 10 x 100 ms before it answers, and
  // never longer than AGENT_SWITCH_SECONDS_MAX.
  ULONG trying = seconds < AGENT_SWITCH_SECONDS_MAX ? seconds : AGENT_SWITCH_SECONDS_MAX;
  if (!AwaitAgentReply(call, call->pBlock, trying + AGENT_REPLY_LIMIT, &reply)) return 0;
  return reply.ulValue == 1 ? 1 : 0;
}

}  // namespace

VINTREL_EXPORT HOBJECT APIENTRY HObjectFromID(ULONG ulRecord, ULONG fResolveShadow) {
  AGENTCALL call;
  BeginAgentCall(&call);
  HOBJECT hobject = ask_handle(&call, ulRecord, fResolveShadow);
  ReleaseAgentCall(&call);
  return hobject;
}

// The buffer must hold QPT_BUFFER_SIZE (520) bytes: QUENVALE's list entries
// are that size. The agent's answer may reach 4,096 bytes; what does not fit
// is cut off rather than written past the caller's buffer.
VINTREL_EXPORT ULONG APIENTRY QueryPathTitle(HOBJECT hobject, ULONG fResolveShadow, ULONG fRealName, PSZ pszBuffer) {
  if (!pszBuffer) return 0;
  AGENTCALL call;
  BeginAgentCall(&call);
  BOOL answered = ask_name(&call, hobject, fResolveShadow, fRealName);
  if (answered) {
    char* answer = static_cast<GETNAMEBLOCK*>(call.pBlock)->szAnswer;
    answer[GETNAME_BLOCK_SIZE - 1] = '\0';  // whatever the agent wrote, the copy ends in the block
    append_bounded(pszBuffer, QPT_BUFFER_SIZE, 0, answer);
  }
  ReleaseAgentCall(&call);
  return answered ? 1 : 0;
}

VINTREL_EXPORT ULONG APIENTRY SwitchToObject(HOBJECT hobject, ULONG ulView, ULONG ulSeconds, ULONG fWait) {
  AGENTCALL call;
  BeginAgentCall(&call);
  ULONG result = ask_switch(&call, hobject, ulView, ulSeconds, fWait);
  ReleaseAgentCall(&call);
  return result;
}
