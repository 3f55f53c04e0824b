// In-process shell for the class and view tests: the shell's classes, an
// object store over the case's own system directory, and small helpers to
// call the classes as a class library would.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "os2.h"
#include "wps/object_store.h"
#include "wps/shell_classes.h"
#include "wps_fixture.h"

namespace wps_test {

class ShellTest : public WpsEnvironmentTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // The face of the object at a host path (woken on demand).
  WPObject* object_at(const std::filesystem::path& path);
  // The titles of a folder's current contents, in order.
  std::vector<std::string> titles_of(WPFolder* folder);

  std::unique_ptr<os2::wps::ObjectStore> m_store;
};

}  // namespace wps_test
