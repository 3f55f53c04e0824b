// DosGetInfoBlocks and thread ordinals: the process and thread information
// blocks, built from what Linux says about the process.
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <fstream>
#include <iterator>
#include <string>

#include "dos/module_table.h"
#include "dos/thread_ordinal.h"
#include "os2/dos.h"

extern char** environ;

namespace os2 {

namespace {

std::atomic<uint32_t> next_ordinal{2};
thread_local uint32_t this_thread_ordinal = 0;

bool is_main_thread() { return ::syscall(SYS_gettid) == ::getpid(); }

// The command line as OS/2 keeps it: the program, a zero, the arguments
// separated by spaces, and two zeros.
std::string command_block() {
  std::ifstream in("/proc/self/cmdline", std::ios::binary);
  std::string raw{std::istreambuf_iterator<char>(in), {}};
  size_t program_end = raw.find('\0');
  if (program_end == std::string::npos) return std::string(2, '\0');
  std::string args = raw.substr(program_end + 1);
  if (!args.empty() && args.back() == '\0') args.pop_back();
  for (char& c : args)
    if (c == '\0') c = ' ';
  return raw.substr(0, program_end + 1) + args + std::string(2, '\0');
}

// The environment as OS/2 keeps it: "NAME=value" strings, each with its
// zero, and one more zero. Taken once, when first asked for.
std::string environment_block() {
  std::string out;
  for (char** entry = environ; entry && *entry; ++entry) out += std::string(*entry) + '\0';
  return out + '\0';
}

struct ProcessInfo {
  std::string command = command_block();
  std::string environment = environment_block();
  PIB pib{};
};

struct ThreadInfo {
  TIB2 tib2{};
  TIB tib{};
};

}  // namespace

uint32_t allocate_thread_ordinal() { return next_ordinal++; }

void set_thread_ordinal(uint32_t ordinal) { this_thread_ordinal = ordinal; }

uint32_t thread_ordinal() {
  if (this_thread_ordinal == 0) this_thread_ordinal = is_main_thread() ? 1 : allocate_thread_ordinal();
  return this_thread_ordinal;
}

}  // namespace os2

extern "C" APIRET APIENTRY DosGetInfoBlocks(PTIB* pptib, PPIB* pppib) {
  if (pppib) {
    static os2::ProcessInfo process;
    PIB& pib = process.pib;
    pib.pib_ulpid = static_cast<PID>(::getpid());  // fresh each time: a forked child asks too
    pib.pib_ulppid = static_cast<PID>(::getppid());
    pib.pib_hmte = os2::executable_module();
    pib.pib_pchcmd = process.command.data();
    pib.pib_pchenv = process.environment.data();
    *pppib = &pib;
  }
  if (pptib) {
    thread_local os2::ThreadInfo thread;
    thread.tib2.tib2_ultid = os2::thread_ordinal();
    thread.tib.tib_ptib2 = &thread.tib2;
    thread.tib.tib_ordinal = thread.tib2.tib2_ultid;
    thread.tib.tib_version = 20;
    *pptib = &thread.tib;
  }
  return NO_ERROR;
}
