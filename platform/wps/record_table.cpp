// Live container records; see record_table.h.
#include "wps/record_table.h"

#include "core/handle_tags.h"

namespace os2::wps {

// Keeps one handle-table entry for each object shown in a view, so a record id from elsewhere
// serves only as a lookup key. An id leads straight to its record, while searches by object, view
// or folder scan the whole table. The table holds plain node pointers and never deletes the nodes.
RecordTable::RecordTable() : m_records(handle_tag::container_record) {}

uint32_t RecordTable::add(ObjectNode* object, ObjectNode* folder, HWND view) {
  return m_records.add(std::make_shared<Record>(Record{object, folder, view}));
}

ObjectNode* RecordTable::object_of(uint32_t record_id) const {
  auto record = m_records.get(record_id);
  return record ? record->object : nullptr;
}

uint32_t RecordTable::record_of(const ObjectNode* object, HWND view) const {
  for (auto& [id, record] : m_records.all())
    if (record->object == object && record->view == view) return id;
  return 0;
}

void RecordTable::remove_view(HWND view) {
  for (auto& [id, record] : m_records.all())
    if (record->view == view) m_records.remove(id);
}

// Matches the folder as well as the object, so a record of the same object under another folder
// stays.
void RecordTable::remove_object(const ObjectNode* object, const ObjectNode* folder) {
  for (auto& [id, record] : m_records.all())
    if (record->object == object && record->folder == folder) m_records.remove(id);
}

std::vector<ObjectNode*> RecordTable::objects_in(HWND view) const {
  std::vector<ObjectNode*> out;
  for (auto& [id, record] : m_records.all())
    if (record->view == view) out.push_back(record->object);
  return out;
}

}  // namespace os2::wps
