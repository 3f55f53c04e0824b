// Message-sequence recording for the PM tests. Sent messages are logged by
// a send-message hook (so frames and clients alike are seen, in the order
// the sends began), posted messages by the test's own pump when it
// dispatches them. A recorder window procedure marks the messages that
// arrive while it is inside WinDefWindowProc.
//
// An expected sequence is a table of entries ending with {0}, named after
// the call that produces it; check_sequence() prints, index by index, what
// was expected and what came, with the caller's file and line.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "os2.h"

namespace pmtest {

enum Flags : unsigned {
  kSent = 0x01,
  kPosted = 0x02,
  kDefProc = 0x04,   // arrived while the recorder was in WinDefWindowProc
  kOptional = 0x08,  // may be missing
  kMp1 = 0x10,       // compare mp1
  kMp2 = 0x20,       // compare mp2
};

struct Expected {
  ULONG msg;
  unsigned flags = 0;
  const char* window = nullptr;  // role name; null: any window
  uintptr_t mp1 = 0;
  uintptr_t mp2 = 0;
};

struct Logged {
  HWND hwnd;
  ULONG msg;
  unsigned flags;
  MPARAM mp1, mp2;
};

class MessageLog {
 public:
  static MessageLog& instance();
  void start();  // sets the hook and clears the log
  void stop();
  void clear() { m_entries.clear(); }
  void add(const Logged& entry) { m_entries.push_back(entry); }
  void name(HWND hwnd, const std::string& role) { m_roles[hwnd] = role; }
  const std::vector<Logged>& entries() const { return m_entries; }
  // Only messages to windows with a role count; others are left out.
  std::vector<Logged> named_entries() const;
  std::string role_of(HWND hwnd) const;
  bool recording() const { return m_recording; }

 private:
  std::vector<Logged> m_entries;
  std::map<HWND, std::string> m_roles;
  bool m_recording = false;
};

// A window procedure that logs nothing itself (the hook and the pump do)
// but marks the default processing, then behaves as WinDefWindowProc.
MRESULT EXPENTRY recorder_proc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
// Calls WinDefWindowProc with the default-processing mark set.
MRESULT default_proc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);

// Dispatches everything ready now, logging posted messages; returns FALSE
// when WM_QUIT came.
bool pump(HAB hab);

void check_sequence(const Expected* expected, const char* name, const char* file, int line);
#define CHECK_SEQUENCE(table) ::pmtest::check_sequence(table, #table, __FILE__, __LINE__)

std::string message_name(ULONG msg);

}  // namespace pmtest
