// CheckAgentRequest; see agent_request_check.h.
#include "agent_request_check.h"

#include <stdint.h>
#include <string.h>

namespace {

constexpr uintptr_t kPageSize = 4096;

// Whether [data, data + size) lies in one page of a shared block this
// process may use. Anything a client hands over is checked so, so that a
// stray address fails the request instead of the shell.
PVOID usable_block(PVOID data, size_t size, PFNGETBLOCK get_block) {
  uintptr_t address = reinterpret_cast<uintptr_t>(data);
  if (!data || (address % kPageSize) + size > kPageSize) return NULL;
  return get_block(data) ? data : NULL;
}

AGENTREQUESTKIND kind_of(ULONG code) {
  switch (code) {
    case AGREQ_SWITCHTO: return AGENT_REQUEST_SWITCH;
    case AGREQ_GETHANDLE: return AGENT_REQUEST_HANDLE;
    case AGREQ_GETNAME: return AGENT_REQUEST_NAME;
    default: return AGENT_REQUEST_DROP;
  }
}

// The reply names the request by its block, even one the agent could not
// use: whoever else holds a reply queue of that name does not take it.
void check_switch(AGENTREQUEST* request, PVOID data, PFNGETBLOCK get_block) {
  request->pReplyData = data;
  request->pBlock = usable_block(data, sizeof(SWITCHTOBLOCK), get_block);
  if (request->pBlock) memcpy(&request->switchTo, request->pBlock, sizeof(SWITCHTOBLOCK));
}

// The record id is only looked up in the shell's table of live container
// records, never followed as an address, and the data address is only a
// marker: the request has no block.
void check_handle(AGENTREQUEST* request, ULONG record, PVOID data) {
  request->ulRecord = record;
  request->fResolveShadow = data != NULL;
  // The reply names its request: by the client's marker, else by the record.
  request->pReplyData = data ? data : reinterpret_cast<PVOID>(static_cast<uintptr_t>(record));
}

// A stray address gets a reply without a block, which the client refuses.
void check_name(AGENTREQUEST* request, ULONG hobject, PVOID data, PFNGETBLOCK get_block) {
  request->hobject = hobject;
  request->pBlock = usable_block(data, GETNAME_BLOCK_SIZE, get_block);
  request->pReplyData = request->pBlock;
  if (!request->pBlock) return;
  // Both flags are read now, before the answer overwrites them.
  const GETNAMEBLOCK* block = static_cast<const GETNAMEBLOCK*>(request->pBlock);
  request->fResolveShadow = block->in.fResolveShadow != 0;
  request->fRealName = block->in.fRealName != 0;
}

}  // namespace

AGENTREQUEST CheckAgentRequest(ULONG ulCode, ULONG ulLength, PVOID pData, PFNGETBLOCK pfnGetBlock) {
  AGENTREQUEST request = {};
  request.kind = kind_of(ulCode);
  switch (request.kind) {
    case AGENT_REQUEST_SWITCH: check_switch(&request, pData, pfnGetBlock); break;
    case AGENT_REQUEST_HANDLE: check_handle(&request, ulLength, pData); break;
    case AGENT_REQUEST_NAME: check_name(&request, ulLength, pData, pfnGetBlock); break;
    case AGENT_REQUEST_DROP: break;
  }
  return request;
}
