// The agent's check of an element from its main queue. The input is the
// element's request code and length field (four bytes each), where its data
// address points (two bytes: an offset from the start of a page the agent
// may use, so that it can fall before, inside or past that page), and the
// page's contents (short input is padded with zeros). Only the page counts
// as shared with the agent: a block the check accepts must lie within it,
// and what it reads from there AddressSanitizer watches.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "agent_request_check.h"

namespace {

constexpr size_t kPage = 4096;

// Three pages: the one shared with the agent between two it may not use.
char* g_pages = static_cast<char*>(std::aligned_alloc(kPage, 3 * kPage));
char* const g_shared = g_pages + kPage;

BOOL get_block(PVOID block) {
  auto at = static_cast<char*>(block);
  return at >= g_shared && at < g_shared + kPage;
}

size_t block_size(AGENTREQUESTKIND kind) {
  return kind == AGENT_REQUEST_SWITCH ? sizeof(SWITCHTOBLOCK) : kind == AGENT_REQUEST_NAME ? GETNAME_BLOCK_SIZE : 0;
}

size_t take(void* out, size_t want, const uint8_t*& data, size_t& size) {
  size_t n = want < size ? want : size;
  std::memset(out, 0, want);
  std::memcpy(out, data, n);
  data += n;
  size -= n;
  return n;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ULONG code = 0, length = 0;
  int16_t offset = 0;
  take(&code, sizeof code, data, size);
  take(&length, sizeof length, data, size);
  take(&offset, sizeof offset, data, size);
  take(g_shared, kPage, data, size);
  // Offset 0x7FFF stands for a null address, as a client may send one.
  PVOID address = offset == INT16_MAX ? nullptr : g_shared + offset;

  AGENTREQUEST request = CheckAgentRequest(code, length, address, get_block);
  bool known = code >= AGREQ_SWITCHTO && code <= AGREQ_GETNAME;
  if (known != (request.kind != AGENT_REQUEST_DROP)) __builtin_trap();
  if (request.pBlock) {
    // The agent writes its answer over the whole block: it must be the
    // element's, and lie wholly in the shared page.
    auto block = static_cast<char*>(request.pBlock);
    size_t bytes = block_size(request.kind);
    if (block != address || bytes == 0 || block < g_shared || block + bytes > g_shared + kPage) __builtin_trap();
    std::memset(block, 0, bytes);
  }
  // The reply names its request: a switch by the element's address, a name
  // by the block it answers in, a handle by its marker or else its record.
  switch (request.kind) {
    case AGENT_REQUEST_SWITCH:
      if (request.pReplyData != address) __builtin_trap();
      break;
    case AGENT_REQUEST_NAME:
      if (request.pReplyData != request.pBlock) __builtin_trap();
      break;
    case AGENT_REQUEST_HANDLE:
      if (request.pReplyData != (address ? address : reinterpret_cast<PVOID>(uintptr_t{length}))) __builtin_trap();
      if (request.fResolveShadow != (address != nullptr)) __builtin_trap();
      break;
    case AGENT_REQUEST_DROP:
      if (request.pBlock || request.pReplyData) __builtin_trap();
      break;
  }
  return 0;
}
