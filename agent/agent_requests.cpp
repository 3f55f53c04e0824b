// The agent's three requests, served on its thread inside the shell host:
// bringing an object's view to the front, the handle of the object behind
// a container record, and an object's name. Each is served from its queue
// element alone; every path releases the request's block and closes the
// reply queue it opened.
#include <stdint.h>
#include <string.h>

#include "agent_protocol.h"
#include "agent_server.h"
#include "agent_switch.h"
#include "bounded_text.h"
#include "shell_calls.h"

namespace {

constexpr uintptr_t kPageSize = 4096;

// Whether [data, data + size) lies in one page of a shared block this
// process may use. Anything a client hands over is checked so, so that a
// stray address fails the request instead of the shell.
bool block_usable(PVOID data, size_t size) {
  uintptr_t address = reinterpret_cast<uintptr_t>(data);
  if (!data || (address % kPageSize) + size > kPageSize) return false;
  return DosGetSharedMem(data, PAG_WRITE) == NO_ERROR;
}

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
void write_name(WPObject* object, UCHAR resolve_shadow, UCHAR real_name, char* answer) {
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
void ServeSwitchRequest(PVOID pData) {
  ULONG result = 0;
  bool usable = block_usable(pData, sizeof(SWITCHTOBLOCK));
  if (usable) {
    SWITCHTOBLOCK block = *static_cast<SWITCHTOBLOCK*>(pData);
    result = SwitchToView(&block, DosSleep);
  }
  HQUEUE reply = 0;
  // No reply queue: nobody waits. Whoever else holds a queue of that name
  // sees a reply that names another block, and does not take it.
  if (open_reply_queue(AGENT_SWITCHTO_QUEUE, &reply)) post_reply(reply, result, pData);
  if (usable) DosFreeMem(pData);
}

// The record id is only looked up in the shell's table of live container
// records, never followed as an address: anything else names no object.
void ServeHandleRequest(ULONG ulRecord, PVOID pData) {
  HQUEUE reply = 0;
  if (!open_reply_queue(AGENT_GETHANDLE_QUEUE, &reply)) return;
  WPObject* object = WpsObjectFromRecord(ulRecord);
  if (object && pData && AgentIsShadow(object)) object = AgentShadowedObject(object);
  // The reply names its request: by the client's marker, else by the record.
  PVOID name = pData ? pData : reinterpret_cast<PVOID>(static_cast<uintptr_t>(ulRecord));
  post_reply(reply, AgentHandleOf(object), name);
}

void ServeNameRequest(ULONG hobject, PVOID pData) {
  bool usable = block_usable(pData, GETNAME_BLOCK_SIZE);
  WPObject* object = AgentObjectFromHandle(hobject);
  HQUEUE reply = 0;
  if (!open_reply_queue(AGENT_GETNAME_QUEUE, &reply)) {
    if (usable) DosFreeMem(pData);
    return;
  }
  // A stray address gets a reply without a block, which the client refuses.
  if (!usable) return post_reply(reply, 0, NULL);
  GETNAMEBLOCK* block = static_cast<GETNAMEBLOCK*>(pData);
  // Both flags are read before the answer overwrites them.
  UCHAR resolve_shadow = block->in.fResolveShadow;
  UCHAR real_name = block->in.fRealName;
  write_name(object, resolve_shadow, real_name, block->szAnswer);
  DosWriteQueue(reply, 0, 0, pData, 0);
  DosFreeMem(pData);
  DosCloseQueue(reply);
}
