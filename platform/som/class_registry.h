// Every class built in the process, by id and by name. Classes live as long
// as the process (their class libraries stay loaded), so records are never
// removed. One recursive lock serialises building: a class-init function or
// a metaclass's somInit may build further classes on the same thread.
#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "som/class_record.h"

namespace som {

class Registry {
 public:
  std::recursive_mutex& mutex() { return m_mutex; }

  // The callers below hold mutex().
  uint32_t next_id() { return m_next_id++; }
  ClassRecord* find(std::string_view name) const;
  ClassRecord& add(std::unique_ptr<ClassRecord> record);

 private:
  std::recursive_mutex m_mutex;
  uint32_t m_next_id = 0;
  std::vector<std::unique_ptr<ClassRecord>> m_records;
  std::map<std::string, ClassRecord*, std::less<>> m_by_name;
};

Registry& registry();

// Whether a class of version have.major/minor serves a caller asking for
// (major, minor): any version when major is 0, else the same major version
// and at least the minor one.
bool version_satisfies(const ClassRecord& have, LONG major, LONG minor);
std::string version_text(LONG major, LONG minor);

}  // namespace som
