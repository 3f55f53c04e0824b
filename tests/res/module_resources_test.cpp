// Resources linked into modules by qv_add_resources are found at run time
// by the module's dl handle, each module's own and no other.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include "dos/module_table.h"
#include "res/module_handles.h"
#include "res/module_resources.h"

namespace os2::res::test {
namespace {

// These tests load real shared libraries and look up resources through their dl handles, with a
// null handle standing for the executable. DlModule holds a library open for the length of a test
// and closes it on every way out, including a failed ASSERT. The last test goes through the module
// table instead, turning module handles into dl handles before loading.
struct DlModule {
  explicit DlModule(const char* path) : handle(dlopen(path, RTLD_NOW | RTLD_LOCAL)) {}
  ~DlModule() {
    // The handle is null when dlopen failed, and then there is nothing to close.
    if (handle) dlclose(handle);
  }
  void* handle;
};

TEST(ModuleResources, ExecutableFindsItsOwnImage) {
  auto dialog = load_dialog(nullptr, 100);
  ASSERT_TRUE(dialog.ok()) << dialog.error();
  EXPECT_EQ(dialog->root.text, "Window List");
  auto menu = load_menu(nullptr, 600);
  ASSERT_TRUE(menu.ok()) << menu.error();
  EXPECT_EQ(menu->items.size(), 3u);
  EXPECT_TRUE(load_accel_table(nullptr, 1).ok());
  EXPECT_TRUE(load_help_table(nullptr, 1000).ok());
  EXPECT_TRUE(load_help_subtable(nullptr, 2000).ok());
  EXPECT_TRUE(load_pointer(nullptr, 1).ok());

  // Menu 7 exists in the plugin, not in the executable, and the error names the id asked for.
  auto missing = load_menu(nullptr, 7);
  ASSERT_FALSE(missing.ok());
  EXPECT_EQ(missing.error(), "resource 7 not found");
}

TEST(ModuleResources, SharedLibraryHasItsOwnImageOnly) {
  DlModule plugin(RES_TEST_PLUGIN);
  // This must stop the test: a null handle would make the next lookup search the executable.
  ASSERT_NE(plugin.handle, nullptr) << dlerror();
  auto menu = load_menu(plugin.handle, 7);
  ASSERT_TRUE(menu.ok()) << menu.error();
  EXPECT_EQ(menu->items.at(0).text, "Plugin");
  EXPECT_FALSE(load_dialog(plugin.handle, 100).ok());  // the executable's, not the library's

  // A library that depends on the plugin does not borrow its image.
  DlModule bare(RES_TEST_BARE);
  ASSERT_NE(bare.handle, nullptr) << dlerror();
  // A dlsym search on a handle also covers the libraries it depends on, so a symbol found that way
  // may belong to the plugin. The lookup has to tell the two apart.
  auto image = module_image(bare.handle);
  ASSERT_FALSE(image.ok());
  EXPECT_EQ(image.error(), "module has no resources");
  EXPECT_FALSE(find_module_resource(bare.handle, ResourceType::Menu, 7).has_value());
}

TEST(ModuleResources, ModuleHandlesLeadToTheirImages) {
  // NULLHANDLE and the executable's own module handle must both lead to the same dialog.
  auto exe = dl_handle_for_module(NULLHANDLE);
  ASSERT_TRUE(exe.has_value());
  EXPECT_TRUE(load_dialog(*exe, 100).ok());
  auto exe_by_handle = dl_handle_for_module(executable_module());
  ASSERT_TRUE(exe_by_handle.has_value());
  EXPECT_TRUE(load_dialog(*exe_by_handle, 100).ok());

  auto plugin = load_module_file(RES_TEST_PLUGIN);
  ASSERT_TRUE(plugin.ok());
  auto dl = dl_handle_for_module(plugin.value());
  ASSERT_TRUE(dl.has_value());
  EXPECT_TRUE(load_menu(*dl, 7).ok());
  // The module is freed after the last use of its dl handle.
  EXPECT_TRUE(free_module(plugin.value()).ok());

  EXPECT_FALSE(dl_handle_for_module(0x7fff1234).has_value());
}

}  // namespace
}  // namespace os2::res::test
