// A file dragged from another program (the project's XDND source stands in
// for a file manager) and dropped on the Objects page's list lands there;
// one on another host does not.
#include "quenvale_in_process.h"  // first: Xlib's macros break GoogleTest

#include <fstream>

namespace qv_e2e {
namespace {

TEST_F(QuenvaleInProcessTest, DroppedFileLandsInTheObjectList) {
  std::ofstream(m_dir / "dropped note.txt") << "x";
  EXPECT_EQ(drag_onto_object_list("file://" + m_dir.string() + "/dropped%20note.txt"), 0);
  auto list = object_list();
  ASSERT_EQ(list.size(), 1u);
  EXPECT_NE(list[0].find("dropped note.txt"), std::string::npos) << list[0];
}

TEST_F(QuenvaleInProcessTest, FileOfAnotherHostIsRefusedAndNothingLands) {
  EXPECT_EQ(drag_onto_object_list("file://elsewhere/etc/hosts"), 1);
  EXPECT_TRUE(object_list().empty());
}

}  // namespace
}  // namespace qv_e2e
