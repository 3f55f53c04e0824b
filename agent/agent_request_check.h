// The agent's check of one element from its main queue, before it acts:
// which request the code names, whether the block the request reads lies
// in one page of shared memory it may use, and what the request asks,
// read from that block once. Everything the serving code then does rests
// on what this returns; the queue and the shell stay outside, so that
// hostile elements can be tried without either.
#pragma once

#include "agent_protocol.h"

enum AGENTREQUESTKIND {
  AGENT_REQUEST_DROP,    // request code 0 or 4 and above: read and dropped
  AGENT_REQUEST_SWITCH,  // AGREQ_SWITCHTO
  AGENT_REQUEST_HANDLE,  // AGREQ_GETHANDLE
  AGENT_REQUEST_NAME     // AGREQ_GETNAME
};

// Gets this process access to the shared block at pBlock (a page-aligned
// block or an address inside one); FALSE when it may not. The agent passes
// a call of DosGetSharedMem; access it got is given back with DosFreeMem.
typedef BOOL (*PFNGETBLOCK)(PVOID pBlock);

typedef struct _AGENTREQUEST {
  AGENTREQUESTKIND kind;
  // The client's block the agent reads and writes, and frees once it has
  // replied; NULL when the request names none it may use (the switch and
  // name requests then fail; the handle request never has one).
  PVOID pBlock;
  // The data address of the reply, which names the request to its client
  // (see agent_protocol.h).
  PVOID pReplyData;
  // Switch: the block's words, copied once so the client cannot change them
  // while the agent works. Zero without a block.
  SWITCHTOBLOCK switchTo;
  ULONG ulRecord;        // handle: the container record id, only looked up
  HOBJECT hobject;       // name: the object asked about
  BOOL fResolveShadow;   // handle and name: answer for a shadow's object
  BOOL fRealName;        // name: the object's own name, not folder and title
} AGENTREQUEST;

// The element's request code, length field and data address. pfnGetBlock is
// asked only about a block that lies within one page.
AGENTREQUEST CheckAgentRequest(ULONG ulCode, ULONG ulLength, PVOID pData, PFNGETBLOCK pfnGetBlock);
