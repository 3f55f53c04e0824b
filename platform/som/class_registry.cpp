#include "som/class_registry.h"

namespace som {

ClassRecord* Registry::find(std::string_view name) const {
  auto it = m_by_name.find(name);
  return it == m_by_name.end() ? nullptr : it->second;
}

ClassRecord& Registry::add(std::unique_ptr<ClassRecord> record) {
  ClassRecord& added = *record;
  m_by_name.emplace(added.name, &added);
  m_records.push_back(std::move(record));
  return added;
}

Registry& registry() {
  // Never destroyed: class objects and tables must outlive every thread
  // that may still call methods while the process ends.
  static Registry* instance = new Registry;
  return *instance;
}

bool version_satisfies(const ClassRecord& have, LONG major, LONG minor) {
  if (major == 0) return true;
  return have.major == major && have.minor >= minor;
}

std::string version_text(LONG major, LONG minor) { return std::to_string(major) + "." + std::to_string(minor); }

}  // namespace som
