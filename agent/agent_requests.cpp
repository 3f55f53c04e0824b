// The agent's three requests, served on its thread inside the shell host:
// bringing an object's view to the front, the handle of the object behind
// a container record, and an object's name. Each is served from its queue
// element alone; every path releases the request's block and closes the
// reply queue it opened. What the element asks has been checked by
// CheckAgentRequest (agent_request_check.h).
#include "agent_server.h"
#include "bounded_text.h"
#include "shell_calls.h"

namespace {

// Posts the one reply element and closes the reply queue.
void post_reply(HQUEUE reply, ULONG value, PVOID data) {
  DosWriteQueue(reply, 0, value, data, 0);
  DosCloseQueue(reply);
}

BOOL open_reply_queue(PCSZ name, HQUEUE* reply) {
  PID owner = 0;
  return DosOpenQueue(&owner, reply, name) == NO_ERROR;
}

// ---- Name --------------------------------------------------------------------

// The answer for the object, into the block (cut to fit its 4,096 bytes).
void write_name(WPObject* object, BOOL resolve_shadow, BOOL real_name, char* answer) {
  answer[0] = '\0';
  if (object && resolve_shadow && AgentIsShadow(object)) object = AgentShadowedObject(object);
  if (!object) return;
  char name[AGENT_NAME_MAX];
  if (real_name) {
    if (AgentRealName(object, name)) append_bounded(answer, GETNAME_BLOCK_SIZE, 0, name);
    return;
  }
  WPFolder* folder = AgentFolderOf(object);
  if (!folder || !AgentRealName(folder, name)) return;
  size_t used = append_bounded(answer, GETNAME_BLOCK_SIZE, 0, name);
  used = append_bounded(answer, GETNAME_BLOCK_SIZE, used, "\\");
  append_bounded(answer, GETNAME_BLOCK_SIZE, used, AgentTitleOf(object));
}

}  // namespace

// The reply names the request by its block, which is let go of only after
// posting (see agent_protocol.h).
void AnswerSwitchRequest(PVOID block, PVOID replyData, ULONG result) {
  HQUEUE reply = 0;
  // No reply queue: nobody waits. Whoever else holds a queue of that name
  // sees a reply that names another block, and does not take it.
  if (open_reply_queue(AGENT_SWITCHTO_QUEUE, &reply)) post_reply(reply, result, replyData);
  if (block) DosFreeMem(block);
}

void ServeHandleRequest(const AGENTREQUEST* request) {
  HQUEUE reply = 0;
  if (!open_reply_queue(AGENT_GETHANDLE_QUEUE, &reply)) return;
  WPObject* object = WpsObjectFromRecord(request->ulRecord);
  if (object && request->fResolveShadow && AgentIsShadow(object)) object = AgentShadowedObject(object);
  post_reply(reply, AgentHandleOf(object), request->pReplyData);
}

void ServeNameRequest(const AGENTREQUEST* request) {
  WPObject* object = AgentObjectFromHandle(request->hobject);
  HQUEUE reply = 0;
  if (!open_reply_queue(AGENT_GETNAME_QUEUE, &reply)) {
    if (request->pBlock) DosFreeMem(request->pBlock);
    return;
  }
  // Without a block the reply carries none, which the client refuses.
  if (!request->pBlock) return post_reply(reply, 0, NULL);
  GETNAMEBLOCK* block = static_cast<GETNAMEBLOCK*>(request->pBlock);
  write_name(object, request->fResolveShadow, request->fRealName, block->szAnswer);
  DosWriteQueue(reply, 0, 0, request->pBlock, 0);
  DosFreeMem(request->pBlock);
  DosCloseQueue(reply);
}
