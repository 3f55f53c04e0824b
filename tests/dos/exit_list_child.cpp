// exit_list_child MODE: registers exit-list routines that print their
// letter and the reason they were given, then ends as MODE says:
//   return   returns from main
//   exit     calls exit(3)
//   wait     prints "ready" and waits to be ended by a signal
// Routines A and C have order 1, B order 2, so the expected order is A C B;
// A is added twice and D is removed again.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "os2.h"

namespace {

void say(char letter, ULONG reason) {
  char text[3] = {letter, static_cast<char>('0' + reason), ' '};
  (void)!::write(STDOUT_FILENO, text, sizeof text);
}

void routine_a(ULONG reason) { say('A', reason); DosExitList(EXLST_EXIT, nullptr); }
void routine_b(ULONG reason) { say('B', reason); DosExitList(EXLST_EXIT, nullptr); }
void routine_c(ULONG reason) { say('C', reason); }  // returns without EXLST_EXIT
void routine_d(ULONG reason) { say('D', reason); }

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  DosExitList(EXLST_ADD | (2 << 8), routine_b);
  DosExitList(EXLST_ADD | (1 << 8), routine_a);
  DosExitList(EXLST_ADD | (1 << 8), routine_d);
  DosExitList(EXLST_ADD | (1 << 8), routine_c);
  DosExitList(EXLST_ADD | (1 << 8), routine_a);
  DosExitList(EXLST_REMOVE, routine_d);
  if (DosExitList(EXLST_EXIT, nullptr) == NO_ERROR) return 4;  // only inside a routine
  if (std::strcmp(argv[1], "exit") == 0) std::exit(3);
  if (std::strcmp(argv[1], "wait") == 0) {
    (void)!::write(STDOUT_FILENO, "ready\n", 6);
    for (;;) ::pause();
  }
  return 0;
}
