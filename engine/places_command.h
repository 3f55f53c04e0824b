// The command channel of a running QUENVALE: other programs of the same
// user (quenvalectl) switch every place off and on again through it. A
// request is one element of QUENVALE's command queue whose request word
// is the command; it carries no data. QUENVALE answers on the requester's
// reply queue, whose name holds the requester's process id, with the
// state the places are now in as the element's request word. The layer's
// queues live in the user's own runtime folder and take writers of that
// user only, so no other user's program reaches this one.
#pragma once

#define PLACES_COMMAND_QUEUE "\\QUEUES\\QUENVALE\\COMMAND.QUE"
#define PLACES_REPLY_QUEUE_FMT "\\QUEUES\\QUENVALE\\REPLY%lu.QUE"  // %lu: the requester's process id

// Commands (request word of the element).
#define PLACES_SUSPEND 1
#define PLACES_RESUME 2
#define PLACES_TOGGLE 3
#define PLACES_STATUS 4

// Answers (request word of the reply).
#define PLACES_ACTING 0
#define PLACES_SUSPENDED 1
