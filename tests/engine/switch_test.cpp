// SwitchToWindows: which programs a TitleList and a SubstringList pick, in
// what order and how often, and what the options do to them.
#include <gtest/gtest.h>

#include "engine_fixture.h"

namespace engine_test {
namespace {

class Switching : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    for (const char* title : {"Editor", "Editor - x", "editor", "Mail", "A", "B", "Term x"})
      programs[title] = AddProgram(title);
    Start();
  }
  std::vector<std::string> Switch(std::initializer_list<const char*> titles,
                                   std::initializer_list<const char*> substrings, BYTE options = 0) {
    CONFIGBLOCK t = {}, s = {};
    SetList(&t, titles);
    SetList(&s, substrings);
    md->clear_log();
    EXPECT_TRUE(SwitchToWindows(&t, &s, options));
    FreeBlock(&t);
    FreeBlock(&s);
    std::vector<std::string> out;
    for (WindowId id : Activated()) out.push_back(md->foreign_program(id)->title);
    return out;
  }
  std::map<std::string, WindowId> programs;
};

struct MatchCase {
  const char* name;
  std::initializer_list<const char*> titles;
  std::initializer_list<const char*> substrings;
  std::vector<std::string> switched;  // in switch-list order, once per matching step
};

TEST_F(Switching, TitlesMatchWholeAndSubstringsAnywhereInStep) {
  const MatchCase cases[] = {
      {"nothing configured", {}, {}, {}},
      {"whole title only", {"Editor"}, {}, {"Editor"}},
      {"case counts", {"editor"}, {}, {"editor"}},
      {"substring", {}, {"Editor"}, {"Editor", "Editor - x"}},
      {"substring case counts", {}, {"edit"}, {"editor"}},
      // Step 0 tries A then x; step 1 tries B alone.
      {"steps in step", {"A", "B"}, {"x"}, {"Editor - x", "A", "B", "Term x"}},
      // A title match at step 0 skips substring 0; substring 1 matches again.
      {"matched at two steps", {"Mail", "nothing"}, {"Mai", "Mail"}, {"Mail", "Mail"}},
  };
  for (const MatchCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Switch(c.titles, c.substrings), c.switched);
  }
}

TEST_F(Switching, AbsentListsSwitchNothing) {
  CONFIGBLOCK none = {};
  md->clear_log();
  EXPECT_TRUE(SwitchToWindows(&none, &none, WO_TO_POINTER));
  EXPECT_TRUE(md->log().empty());
}

TEST_F(Switching, AHiddenWindowIsShown) {
  WindowId hidden = AddProgram("Hidden", {10, 10, 50, 50}, false);
  Switch({"Hidden"}, {});
  EXPECT_TRUE(md->foreign_program(hidden)->visible);
}

TEST_F(Switching, BringToPointerCentresAndKeepsInsideTheScreen) {
  struct Case {
    POINTL pointer;
    Rect expected;  // the 200 x 100 "Mail" window afterwards
  } cases[] = {
      {{500, 400}, {400, 350, 200, 100}},
      {{5, 5}, {0, 0, 200, 100}},
      {{1023, 767}, {824, 668, 200, 100}},  // upper right corner at the screen's
  };
  for (const Case& c : cases) {
    MoveTo(c.pointer.x, c.pointer.y);
    Switch({"Mail"}, {}, WO_TO_POINTER);
    EXPECT_EQ(FrameOf(programs["Mail"]), c.expected);
  }
  // Without the option the window stays where it is.
  Switch({"Editor"}, {});
  EXPECT_EQ(FrameOf(programs["Editor"]), (Rect{100, 100, 200, 100}));
}

TEST_F(Switching, AWindowLargerThanTheScreenGoesToTheOrigin) {
  WindowId big = AddProgram("Big", {50, 50, 2000, 1000});
  MoveTo(600, 300);
  Switch({"Big"}, {}, WO_TO_POINTER);
  EXPECT_EQ(FrameOf(big).x, 0);
  EXPECT_EQ(FrameOf(big).y, 0);
}

}  // namespace
}  // namespace engine_test
