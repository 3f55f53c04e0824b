// The wire between VINTREL's client functions (any process) and the agent's
// server thread (inside the shell host): four named queues, three request
// codes, and the two shared blocks a request may carry. Both sides include
// this header and nothing else of each other.
//
// One exchange: the client allocates its block, opens the main queue (and
// so learns the agent's process id), creates its reply queue, gives the
// block to the agent, writes the request and reads the one reply. Every
// element is written with priority 0; replies carry request code 0.
//
// Requests carry no identifier, and a reply goes to whoever holds the reply
// queue of its kind when the agent posts it: after a client gave up, its
// late reply lands in the next call's queue, ahead of that call's own. So
// every reply names its request in its data address, and a client takes
// only the reply that names its own:
//   - name reply: the request's block, as the protocol always had it;
//   - switch reply: the request's block too (the agent lets go of the block
//     only after posting, so no later request's block has that address
//     while the reply is on its way);
//   - handle reply: the request's data address when it is not null (the
//     client makes it unique to the call), else the record id.
// Clients that read only the length field see the replies as before.
#pragma once

#include <stddef.h>

#include "os2.h"

#define AGENT_MAIN_QUEUE "\\QUEUES\\WPSAGENTRYX\\MAIN.QUE"
#define AGENT_SWITCHTO_QUEUE "\\QUEUES\\WPSAGENTRYX\\SWITCHTO.QUE"
#define AGENT_GETHANDLE_QUEUE "\\QUEUES\\WPSAGENTRYX\\GETHANDLE.QUE"
#define AGENT_GETNAME_QUEUE "\\QUEUES\\WPSAGENTRYX\\GETNAME.QUE"

// Every queue of the protocol: first in, first out, addresses converted.
#define AGENT_QUEUE_TYPE (QUE_FIFO | QUE_CONVERT_ADDRESS)

// Request codes on the main queue; 0 and 4 and above are read and dropped.
#define AGREQ_SWITCHTO 1   // length 12, data: SwitchToBlock
#define AGREQ_GETHANDLE 2  // length: container record id; data: non-null resolves shadows
#define AGREQ_GETNAME 3    // length: HOBJECT; data: GetNameBlock

// Flags of every request block: unnamed, committed, writable, giveable.
#define AGENT_BLOCK_FLAGS (PAG_COMMIT | PAG_WRITE | OBJ_GIVEABLE | OBJ_GETTABLE)

// AGREQ_SWITCHTO's block: written by the client, read by the agent.
typedef struct _SWITCHTOBLOCK {
  ULONG hobject;  // the object whose view comes to the front
  ULONG view;     // view number; 0: the object's default view
  ULONG seconds;  // the agent tries every 100 ms, seconds x 10 times
} SWITCHTOBLOCK;

// The most seconds one switch request tries for, whatever it asks: the
// agent serves one request at a time, so a longer one would keep every
// client behind it waiting past AGENT_REPLY_LIMIT (client_call.h).
#define AGENT_SWITCH_SECONDS_MAX 10

// AGREQ_GETNAME's block. The client asks for 4 bytes and gets a committed,
// zero-filled page; the agent writes the answer over the two flag bytes.
#define GETNAME_BLOCK_SIZE 4096
#define GETNAME_ALLOC_SIZE 4

typedef union _GETNAMEBLOCK {
  struct {
    UCHAR fResolveShadow;  // 1: answer for the object a shadow points to
    UCHAR fRealName;       // 1: the object's own name; 0: folder name, "\", title
  } in;
  CHAR szAnswer[GETNAME_BLOCK_SIZE];  // on the way back: the NUL-terminated answer
} GETNAMEBLOCK;

// The longest fully qualified file-system name the agent asks the shell for.
#define AGENT_NAME_MAX 260

#ifdef __cplusplus
static_assert(sizeof(SWITCHTOBLOCK) == 12, "SwitchToBlock is three 32-bit words");
static_assert(offsetof(SWITCHTOBLOCK, view) == 4 && offsetof(SWITCHTOBLOCK, seconds) == 8,
              "SwitchToBlock words lie at 0, 4 and 8");
static_assert(sizeof(GETNAMEBLOCK) == GETNAME_BLOCK_SIZE, "GetNameBlock is one page");
static_assert(offsetof(GETNAMEBLOCK, in.fRealName) == 1, "the real-name flag is byte 1");
static_assert(sizeof(HOBJECT) == 4 && sizeof(ULONG) == 4, "handles travel in 32-bit length fields");
#endif
