// The object search behind wpclsFindObjectFirst/Next/End: a search takes a
// snapshot of a folder's contents when it starts and hands it out in
// chunks, so a caller may remove objects from the folder while it walks.
#pragma once

#include <vector>

#include "os2/wps.h"

namespace os2::wps {

struct ObjectNode;

// Starts a search over `found`; the handle names it until end_search.
HFIND begin_search(std::vector<ObjectNode*> found);
// Fills up to *count faces into buffer and sets *count to how many; false
// for a handle that names no search.
bool next_chunk(HFIND search, WPObject** buffer, ULONG* count);
bool end_search(HFIND search);

// '*' and '?' wildcards, letters compared without regard to case.
bool title_matches(const char* pattern, const char* title);

}  // namespace os2::wps
