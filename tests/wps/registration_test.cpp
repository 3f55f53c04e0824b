// Class registration as the system profile keeps it: each call changes the
// state once and refuses to repeat itself.
#include <gtest/gtest.h>

#include "os2.h"
#include "wps/class_registry.h"
#include "wps_fixture.h"

namespace {

using wps_test::WpsEnvironmentTest;

enum class Op { Register, Deregister, Replace, Undo };

struct Step {
  Op op;
  const char* a;  // class (or the replaced class)
  const char* b;  // module (or the replacing class)
  BOOL expected;
};

BOOL run(const Step& step) {
  switch (step.op) {
    case Op::Register: return WinRegisterObjectClass(step.a, step.b);
    case Op::Deregister: return WinDeregisterObjectClass(step.a);
    case Op::Replace: return WinReplaceObjectClass(step.a, step.b, TRUE);
    case Op::Undo: return WinReplaceObjectClass(step.a, step.b, FALSE);
  }
  return FALSE;
}

class Registration : public WpsEnvironmentTest {};

TEST_F(Registration, EachCallChangesTheStateOnce) {
  const Step steps[] = {
      {Op::Replace, "WPObject", "WPSAgentRyx", FALSE},       // unknown replacing class
      {Op::Deregister, "WPSAgentRyx", nullptr, FALSE},       // not registered
      {Op::Register, "WPSAgentRyx", "C:\\X\\vintrel", TRUE},
      {Op::Register, "WPSAgentRyx", "c:\\x\\VINTREL", FALSE},  // already so (module names ignore case)
      {Op::Replace, "WPObject", "WPSAgentRyx", TRUE},
      {Op::Replace, "WPObject", "WPSAgentRyx", FALSE},       // already replaced
      {Op::Deregister, "WPSAgentRyx", nullptr, FALSE},       // still replaces WPObject
      {Op::Undo, "WPObject", "WPSAgentRyx", TRUE},
      {Op::Undo, "WPObject", "WPSAgentRyx", FALSE},          // already undone
      {Op::Deregister, "WPSAgentRyx", nullptr, TRUE},
      {Op::Deregister, "WPSAgentRyx", nullptr, FALSE},       // already gone
      {Op::Replace, "NoSuchClass", "WPFolder", FALSE},       // unknown replaced class
      {Op::Register, "WPFolder", "mine", FALSE},             // the shell's own classes are fixed
      {Op::Deregister, "WPObject", nullptr, FALSE},
      {Op::Register, "Bad Name", "mine", FALSE},
      {Op::Register, "", "mine", FALSE},
      {Op::Register, "Mine", "", FALSE},
      {Op::Register, nullptr, "mine", FALSE},
      {Op::Deregister, nullptr, nullptr, FALSE},
  };
  int index = 0;
  for (const Step& step : steps) {
    SCOPED_TRACE("step " + std::to_string(index++));
    EXPECT_EQ(run(step), step.expected);
  }
}

TEST_F(Registration, ModuleMovesAndReplacementsStayUnique) {
  ASSERT_TRUE(WinRegisterObjectClass("Alpha", "one"));
  EXPECT_TRUE(WinRegisterObjectClass("Alpha", "two"));  // another module: the registration moves
  ASSERT_TRUE(WinRegisterObjectClass("Beta", "two"));
  ASSERT_TRUE(WinReplaceObjectClass("WPFolder", "Alpha", TRUE));
  EXPECT_FALSE(WinReplaceObjectClass("WPFolder", "Beta", TRUE));  // one replacement per class
  EXPECT_FALSE(WinReplaceObjectClass("WPFolder", "Beta", FALSE));  // Beta does not replace it
  EXPECT_FALSE(WinReplaceObjectClass("WPFolder", "WPFolder", TRUE));

  auto classes = os2::wps::registered_classes();
  ASSERT_EQ(classes.size(), 2u);
  EXPECT_EQ(classes[0].class_name, "Alpha");
  EXPECT_EQ(classes[0].module, "two");
  auto replacements = os2::wps::class_replacements();
  ASSERT_EQ(replacements.size(), 1u);
  EXPECT_EQ(replacements[0].old_class, "WPFolder");
  EXPECT_EQ(replacements[0].new_class, "Alpha");
}

}  // namespace
