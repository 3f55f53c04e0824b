// Title criteria of the object search: '*' and '?' wildcards, letters
// compared without regard to case.
#include <gtest/gtest.h>

#include "wps/object_search.h"

namespace {

TEST(TitleCriterion, Wildcards) {
  struct Case {
    const char* pattern;
    const char* title;
    bool matches;
  };
  const Case cases[] = {
      {"*", "", true},          {"*", "anything", true},    {"", "", true},
      {"", "x", false},         {"notes", "NOTES", true},   {"note?", "notes", true},
      {"note?", "note", false}, {"*.txt", "a.b.TXT", true}, {"*.txt", "a.txt.bak", false},
      {"a*b*c", "aXbYc", true}, {"a*b*c", "aXcYb", false},  {"**x", "x", true},
  };
  for (const auto& c : cases)
    EXPECT_EQ(os2::wps::title_matches(c.pattern, c.title), c.matches) << c.pattern << " / " << c.title;
  // Many stars against a long title that almost matches: stays quick.
  std::string title(4000, 'a');
  EXPECT_FALSE(os2::wps::title_matches("*a*a*a*a*a*a*a*a*a*a*a*a*b", title.c_str()));
}

}  // namespace
