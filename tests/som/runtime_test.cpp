// The kernel's process-wide services: tracing, somPrintf, the global
// environment and interned ids.
#include <gtest/gtest.h>

#include <regex>

#include "animal_classes.h"

namespace {

// Sets SOM_TraceLevel for one scope and puts the former value back at its end, even when a failed
// ASSERT leaves the test early, so a changed level does not leak into later tests in the process.
class TraceLevel {
 public:
  explicit TraceLevel(int level) : m_saved(SOM_TraceLevel) { SOM_TraceLevel = level; }
  ~TraceLevel() { SOM_TraceLevel = m_saved; }

 private:
  int m_saved;
};

// Google Test allows one stdout capture at a time, so a caller must not hold another one open
// here.
std::string speak_and_capture(SOMObject* obj) {
  testing::internal::CaptureStdout();
  _speak(obj);
  return testing::internal::GetCapturedStdout();
}

TEST(SomRuntime, MethodsTraceOnlyAboveLevelZero) {
  ASSERT_NE(TAnimalNewClass(1, 2), nullptr);
  SOMObject* obj = _somNew(TAnimalClassData.classObject);
  {
    TraceLevel quiet(0);
    EXPECT_EQ(speak_and_capture(obj), "");
  }
  {
    TraceLevel tracing(1);
    std::string line = speak_and_capture(obj);
    // regex_match must cover the whole capture, so a second line, or a missing space before the
    // newline, fails.
    EXPECT_TRUE(std::regex_match(line, std::regex("\"[^\"]*animal_classes\\.cpp\": [0-9]+:\tIn TAnimal:tanimal_speak \n")))
        << line;
  }
  _somFree(obj);
}

TEST(SomRuntime, PrintfEnvironmentAndIds) {
  testing::internal::CaptureStdout();
  int written = somPrintf("%s %d|", "count", 42);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "count 42|");
  // Counts the characters written, without a terminator: 5 + 1 + 2 + 1 = 9.
  EXPECT_EQ(written, 9);

  Environment* env = somGetGlobalEnvironment();
  ASSERT_NE(env, nullptr);
  EXPECT_EQ(env, somGetGlobalEnvironment());
  EXPECT_EQ(env->_major, static_cast<ULONG>(NO_EXCEPTION));

  std::string text = "wpPopulate";
  somId id = somIdFromString(text.c_str());
  // Overwriting the buffer shows that the id does not depend on the caller's string.
  text = "changed";
  EXPECT_EQ(somIdFromString("wpPopulate"), id);
  EXPECT_NE(somIdFromString("wpSetup"), id);
  EXPECT_STREQ(somStringFromId(id), "wpPopulate");
  EXPECT_EQ(somIdFromString(nullptr), nullptr);
}

}  // namespace
