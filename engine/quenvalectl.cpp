// quenvalectl: suspends, resumes or asks about the places of this user's
// running QUENVALE, for a terminal or a keyboard shortcut of the desktop.
// It writes one command to QUENVALE's command queue and waits a few
// seconds for the answer on a reply queue of its own (places_command.h).
// Exit status: 0 answered, 1 no QUENVALE runs or none answered, 2 usage.
#include <os2.h>
#include <poll.h>
#include <stdio.h>
#include <string.h>

#include "places_command.h"

#define ANSWER_TIMEOUT_MS 5000

static const struct {
  const char* word;
  ULONG command;
} Commands[] = {
    {"suspend", PLACES_SUSPEND}, {"resume", PLACES_RESUME}, {"toggle", PLACES_TOGGLE}, {"status", PLACES_STATUS}};

static int Usage(void) {
  fprintf(stderr, "usage: quenvalectl suspend | resume | toggle | status\n");
  return 2;
}

static ULONG CommandOf(const char* word) {
  // "--suspend" as well as "suspend".
  if (strncmp(word, "--", 2) == 0) word += 2;
  for (const auto& c : Commands)
    if (strcmp(word, c.word) == 0) return c.command;
  return 0;
}

// The answer's request word, or -1 when none came in time.
static LONG AwaitAnswer(HQUEUE reply) {
  pollfd fd = {os2_queue_wait_fd(reply), POLLIN, 0};
  for (int waited = 0; waited <= ANSWER_TIMEOUT_MS; waited += 100) {
    REQUESTDATA request;
    ULONG cb = 0;
    PVOID data = NULL;
    BYTE priority = 0;
    if (DosReadQueue(reply, &request, &cb, &data, 0, DCWW_NOWAIT, &priority, 0) == NO_ERROR)
      return (LONG)request.ulData;
    poll(&fd, 1, 100);
  }
  return -1;
}

// Sends the command; FALSE when no QUENVALE of this user takes commands.
static BOOL Send(ULONG command, PID* quenvale) {
  HQUEUE queue = NULLHANDLE;
  if (DosOpenQueue(quenvale, &queue, PLACES_COMMAND_QUEUE) != NO_ERROR) return FALSE;
  APIRET rc = DosWriteQueue(queue, command, 0, NULL, 0);
  DosCloseQueue(queue);
  return rc == NO_ERROR;
}

int main(int argc, char** argv) {
  if (argc != 2) return Usage();
  ULONG command = CommandOf(argv[1]);
  if (command == 0) return Usage();
  PTIB tib = NULL;
  PPIB pib = NULL;
  DosGetInfoBlocks(&tib, &pib);
  CHAR name[64];
  snprintf(name, sizeof(name), PLACES_REPLY_QUEUE_FMT, (unsigned long)pib->pib_ulpid);
  HQUEUE reply = NULLHANDLE;
  APIRET rc = DosCreateQueue(&reply, QUE_FIFO, name);
  if (rc != NO_ERROR) {
    fprintf(stderr, "quenvalectl: cannot make a reply queue (error %lu)\n", (unsigned long)rc);
    return 1;
  }
  PID quenvale = 0;
  if (!Send(command, &quenvale)) {
    DosCloseQueue(reply);
    fprintf(stderr, "quenvalectl: Quenvale is not running for this user\n");
    return 1;
  }
  LONG answer = AwaitAnswer(reply);
  DosCloseQueue(reply);
  if (answer < 0) {
    fprintf(stderr, "quenvalectl: Quenvale (process %lu) did not answer\n", (unsigned long)quenvale);
    return 1;
  }
  fputs(answer == PLACES_SUSPENDED ? "Quenvale's places are suspended.\n" : "Quenvale's places are acting.\n", stdout);
  return 0;
}
