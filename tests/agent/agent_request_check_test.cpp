// CheckAgentRequest: what the agent takes from an element of its main
// queue before it acts. Unknown codes are dropped; a block that crosses a
// page, is null, or is not shared with the agent is never read nor asked
// for; a usable block is read once; the reply always names its request.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "agent_request_check.h"

namespace {

constexpr size_t kPage = 4096;

// Two pages, so that a block may run from the first into the second.
struct Pages {
  Pages() : base(static_cast<char*>(std::aligned_alloc(kPage, 2 * kPage))) { std::memset(base, 0, 2 * kPage); }
  ~Pages() { std::free(base); }
  char* base;
};

std::vector<PVOID> g_asked;
BOOL g_shared = TRUE;

BOOL recorded_get_block(PVOID block) {
  g_asked.push_back(block);
  return g_shared;
}

enum Where { Null, PageStart, PageEnd12, PageEnd11, Offset1 };

PVOID address(const Pages& pages, Where where) {
  switch (where) {
    case Null: return nullptr;
    case PageStart: return pages.base;
    case PageEnd12: return pages.base + kPage - 12;  // a switch block just fits
    case PageEnd11: return pages.base + kPage - 11;  // its last byte is on the next page
    case Offset1: return pages.base + 1;
  }
  return nullptr;
}

struct Case {
  const char* what;
  ULONG code;
  Where where;
  BOOL shared;             // the answer of the block getter
  AGENTREQUESTKIND kind;
  bool asked;              // whether the getter is asked at all
  bool block;              // whether the agent gets the block
  bool reply_names_data;   // the reply's data address is the element's (else null)
};

const Case kCases[] = {
    {"code 0", 0, PageStart, TRUE, AGENT_REQUEST_DROP, false, false, false},
    {"code 4", 4, PageStart, TRUE, AGENT_REQUEST_DROP, false, false, false},
    {"code 0xFFFFFFFF", 0xFFFFFFFFu, PageStart, TRUE, AGENT_REQUEST_DROP, false, false, false},
    {"switch, page start", AGREQ_SWITCHTO, PageStart, TRUE, AGENT_REQUEST_SWITCH, true, true, true},
    {"switch, ends at the page's end", AGREQ_SWITCHTO, PageEnd12, TRUE, AGENT_REQUEST_SWITCH, true, true, true},
    {"switch, crosses the page", AGREQ_SWITCHTO, PageEnd11, TRUE, AGENT_REQUEST_SWITCH, false, false, true},
    {"switch, null", AGREQ_SWITCHTO, Null, TRUE, AGENT_REQUEST_SWITCH, false, false, false},
    {"switch, not shared", AGREQ_SWITCHTO, PageStart, FALSE, AGENT_REQUEST_SWITCH, true, false, true},
    {"name, page start", AGREQ_GETNAME, PageStart, TRUE, AGENT_REQUEST_NAME, true, true, true},
    {"name, not page-aligned", AGREQ_GETNAME, Offset1, TRUE, AGENT_REQUEST_NAME, false, false, false},
    {"name, null", AGREQ_GETNAME, Null, TRUE, AGENT_REQUEST_NAME, false, false, false},
    {"name, not shared", AGREQ_GETNAME, PageStart, FALSE, AGENT_REQUEST_NAME, true, false, false},
    {"handle, marker", AGREQ_GETHANDLE, PageStart, TRUE, AGENT_REQUEST_HANDLE, false, false, true},
};

TEST(AgentRequestCheck, CodesAndBlocks) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    Pages pages;
    PVOID data = address(pages, c.where);
    g_asked.clear();
    g_shared = c.shared;
    AGENTREQUEST request = CheckAgentRequest(c.code, 12, data, recorded_get_block);
    EXPECT_EQ(request.kind, c.kind);
    EXPECT_EQ(g_asked, c.asked ? std::vector<PVOID>{data} : std::vector<PVOID>{});
    EXPECT_EQ(request.pBlock, c.block ? data : nullptr);
    EXPECT_EQ(request.pReplyData, c.reply_names_data ? data : nullptr);
  }
}

TEST(AgentRequestCheck, SwitchWordsAreCopiedOnlyFromAUsableBlock) {
  Pages pages;
  const SWITCHTOBLOCK sent = {0x30004, 3, 7};
  std::memcpy(pages.base, &sent, sizeof sent);
  g_shared = TRUE;
  AGENTREQUEST request = CheckAgentRequest(AGREQ_SWITCHTO, 0, pages.base, recorded_get_block);
  // The client changing its block afterwards changes nothing the agent does.
  std::memset(pages.base, 0xFF, sizeof sent);
  EXPECT_EQ(request.switchTo.hobject, sent.hobject);
  EXPECT_EQ(request.switchTo.view, sent.view);
  EXPECT_EQ(request.switchTo.seconds, sent.seconds);

  std::memcpy(pages.base, &sent, sizeof sent);
  g_shared = FALSE;
  request = CheckAgentRequest(AGREQ_SWITCHTO, 0, pages.base, recorded_get_block);
  EXPECT_EQ(request.switchTo.hobject, 0u);
  EXPECT_EQ(request.switchTo.seconds, 0u);
}

TEST(AgentRequestCheck, NameFlagsCountWhenNotZero) {
  struct Flags {
    UCHAR resolve, real;
    BOOL expect_resolve, expect_real;
  };
  const Flags kFlags[] = {{0, 0, FALSE, FALSE}, {1, 0, TRUE, FALSE}, {0, 1, FALSE, TRUE}, {0xFF, 2, TRUE, TRUE}};
  g_shared = TRUE;
  for (const Flags& f : kFlags) {
    SCOPED_TRACE(testing::Message() << int(f.resolve) << "," << int(f.real));
    Pages pages;
    pages.base[0] = static_cast<char>(f.resolve);
    pages.base[1] = static_cast<char>(f.real);
    AGENTREQUEST request = CheckAgentRequest(AGREQ_GETNAME, 0x30001, pages.base, recorded_get_block);
    EXPECT_EQ(request.hobject, 0x30001u);
    EXPECT_EQ(request.fResolveShadow, f.expect_resolve);
    EXPECT_EQ(request.fRealName, f.expect_real);
  }
  // Flags of a block the agent may not use are never read.
  Pages pages;
  pages.base[0] = pages.base[1] = 1;
  g_shared = FALSE;
  AGENTREQUEST request = CheckAgentRequest(AGREQ_GETNAME, 0x30001, pages.base, recorded_get_block);
  EXPECT_FALSE(request.fResolveShadow);
  EXPECT_FALSE(request.fRealName);
}

// The handle request's data address is a marker, never read: any value,
// even one no process could map, only names the reply and asks for shadows
// to be resolved.
TEST(AgentRequestCheck, HandleRequestNamesItsReply) {
  struct Handle {
    ULONG record;
    uintptr_t marker;
    uintptr_t reply;
    BOOL resolve;
  };
  const Handle kHandles[] = {{0x1234, 0, 0x1234, FALSE},
                             {0, 0, 0, FALSE},
                             {0x1234, 0xFFFFFFFFFFFFF001u, 0xFFFFFFFFFFFFF001u, TRUE},
                             {0xFFFFFFFFu, 1, 1, TRUE}};
  for (const Handle& h : kHandles) {
    SCOPED_TRACE(testing::Message() << std::hex << h.record << " " << h.marker);
    g_asked.clear();
    AGENTREQUEST request =
        CheckAgentRequest(AGREQ_GETHANDLE, h.record, reinterpret_cast<PVOID>(h.marker), recorded_get_block);
    EXPECT_EQ(request.ulRecord, h.record);
    EXPECT_EQ(request.pReplyData, reinterpret_cast<PVOID>(h.reply));
    EXPECT_EQ(request.fResolveShadow, h.resolve);
    EXPECT_EQ(request.pBlock, nullptr);
    EXPECT_TRUE(g_asked.empty());
  }
}

}  // namespace
