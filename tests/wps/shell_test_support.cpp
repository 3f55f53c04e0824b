// The in-process shell of the class and view tests; see shell_test_support.h.
#include "shell_test_support.h"

namespace wps_test {

// Gives each case an object store of its own over class state that the whole process shares: the
// classes are built before the store takes their faces, and the store is made current before it
// starts.
void ShellTest::SetUp() {
  WpsEnvironmentTest::SetUp();
  ASSERT_TRUE(os2::wps::build_shell_classes());
  os2::wps::clear_class_replacements();
  m_store = std::make_unique<os2::wps::ObjectStore>(os2::wps::shell_faces());
  os2::wps::set_current_store(m_store.get());
  ASSERT_TRUE(m_store->start());
}

void ShellTest::TearDown() {
  // The store stops being current before it is destroyed, so the shared pointer does not outlive
  // it.
  os2::wps::set_current_store(nullptr);
  m_store.reset();
  os2::wps::clear_class_replacements();
  WpsEnvironmentTest::TearDown();
}

WPObject* ShellTest::object_at(const std::filesystem::path& path) {
  os2::wps::ObjectNode* node = m_store->wake(path);
  return node ? node->face : nullptr;
}

std::vector<std::string> ShellTest::titles_of(WPFolder* folder) {
  std::vector<std::string> titles;
  os2::wps::ObjectNode* node = os2::wps::node_of(folder);
  if (!node) return titles;
  std::lock_guard lock(m_store->mutex());
  for (auto* child : node->contents) titles.push_back(child->title);
  return titles;
}

}  // namespace wps_test
