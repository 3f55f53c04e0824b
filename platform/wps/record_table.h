// The live container records of the shell host's open folder views. A
// record id is a 32-bit value that a drag item carries across processes;
// looking one up never dereferences it: a value that names no live record
// (a closed view's, a stale one, or one made up) answers null.
#pragma once

#include <cstdint>
#include <vector>

#include "core/handle_table.h"
#include "os2/base.h"

namespace os2::wps {

struct ObjectNode;

class RecordTable {
 public:
  RecordTable();

  // A record for `object` shown in the view `view` of `folder`.
  uint32_t add(ObjectNode* object, ObjectNode* folder, HWND view);
  ObjectNode* object_of(uint32_t record_id) const;
  // The record of `object` in `view`; 0 when it has none there.
  uint32_t record_of(const ObjectNode* object, HWND view) const;

  void remove_view(HWND view);
  void remove_object(const ObjectNode* object, const ObjectNode* folder);
  // The objects that have a record in `view`.
  std::vector<ObjectNode*> objects_in(HWND view) const;

 private:
  struct Record {
    ObjectNode* object;  // what the record shows
    ObjectNode* folder;  // the folder whose view shows it
    HWND view;           // that view's frame window
  };
  HandleTable<Record> m_records;
};

}  // namespace os2::wps
