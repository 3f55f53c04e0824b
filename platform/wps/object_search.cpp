// Searches of the object search; see object_search.h.
#include "wps/object_search.h"

#include <memory>

#include "core/handle_table.h"
#include "core/handle_tags.h"
#include "wps/object_node.h"
#include "core/text_fold.h"

namespace os2::wps {

namespace {

struct Search {
  std::vector<ObjectNode*> found;  // the snapshot taken at the start
  size_t next = 0;                 // the first not yet handed out
};

HandleTable<Search>& searches() {
  static HandleTable<Search> table(handle_tag::object_search);
  return table;
}

}  // namespace

HFIND begin_search(std::vector<ObjectNode*> found) {
  return searches().add(std::make_shared<Search>(Search{std::move(found), 0}));
}

bool next_chunk(HFIND handle, WPObject** buffer, ULONG* count) {
  auto search = searches().get(handle);
  if (!search || !buffer || !count) return false;
  ULONG given = 0;
  while (given < *count && search->next < search->found.size()) buffer[given++] = search->found[search->next++]->face;
  *count = given;
  return true;
}

bool end_search(HFIND handle) { return searches().remove(handle) != nullptr; }

// Greedy matching with one backtrack point: linear in practice, and never
// exponential however many '*' a pattern holds.
bool title_matches(const char* pattern, const char* title) { return core::wildcard_match(pattern, title); }

}  // namespace os2::wps
