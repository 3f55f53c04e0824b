// The Objects page under a drag of another program, position by position
// through the memory desktop: the page's own answer reaches the other
// program, a drag it refuses is never dropped, and one it takes lands.
#include <filesystem>

#include "objects_fixture.h"
#include "profile_path.h"
#include "pm/drag/item_wire.h"
#include "pm/window_manager.h"

namespace pages_test {
namespace {

using os2::desktop::DragContent;
using os2::desktop::DropAction;

class ObjectsDesktopDrag : public ObjectsTest {
 protected:
  // The drag moves over the middle of the object list, then is dropped;
  // gives what the memory desktop kept of it.
  os2::desktop::MemoryDesktop::DragRecord DragAndDrop(DragContent content, DropAction* answer) {
    RECTL r;
    WinQueryWindowRect(box, &r);
    POINTL p{r.xRight / 2, r.yTop / 2};
    WinMapWindowPoints(box, HWND_DESKTOP, &p, 1);
    os2::desktop::WindowId surface = 0;
    for (auto id : md->surfaces())
      if (os2::pm::wm().hwnd_for_desktop_id(id) == FrameWindow) surface = id;
    uint64_t drag = md->user_drag_begin(std::move(content));
    md->user_drag_to(drag, surface, p.x, p.y);
    Pump();
    *answer = md->drag_record(drag)->answer.value_or(DropAction::kLink);
    md->user_drag_drop(drag);
    Pump();
    return *md->drag_record(drag);
  }
};

TEST_F(ObjectsDesktopDrag, ItemsOfferingNeitherMechanismAreRefusedAndNotDropped) {
  namespace wire = os2::pm::drag;
  wire::WireDrag items{DO_DEFAULT,
                       {{7, 0, DO_COPYABLE, 0, 0, "Plain Text", "<DRM_PRINT,DRF_TEXT>", "C:\\", "printed", ""}}};
  DropAction answer;
  auto record = DragAndDrop(DragContent{{}, wire::serialize_drag(items).value()}, &answer);
  EXPECT_EQ(answer, DropAction::kNone);
  EXPECT_EQ(record.finished, false);
  EXPECT_TRUE(Items(box).empty());
  EXPECT_EQ(Entry().data, nullptr);
}

TEST_F(ObjectsDesktopDrag, AFileItTakesLandsAsACopy) {
  std::filesystem::path file = work_dir() / "dragged.txt";
  os2_test::write_file(file, "x");
  DropAction answer;
  auto record = DragAndDrop(DragContent{{file.string()}, {}}, &answer);
  EXPECT_EQ(answer, DropAction::kCopy);
  EXPECT_EQ(record.finished, true);
  EXPECT_EQ(Items(box), std::vector<std::string>{engine_test::Os2Name(file)});
}

}  // namespace
}  // namespace pages_test
