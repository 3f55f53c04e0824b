// TitleMatch as one table: drive prefixes, colons, leading separator pairs,
// components, "*", "?", "." and case folding.
#include <gtest/gtest.h>

#include "title_match.h"

namespace {

struct Case {
  const char* pattern;
  const char* title;
  bool matches;
};

const Case kCases[] = {
    // Empty pattern keeps only the empty title.
    {"", "", true},
    {"", "Notes", false},
    {"*", "", true},
    // Case folds for ASCII letters only.
    {"notes", "NOTES", true},
    {"NOTES", "notes", true},
    {"caf\xc3\xa9", "CAF\xc3\x89", false},
    {"[a]", "[a]", true},  // "[" is an ordinary character
    {"[a]", "a", false},
    // "*" runs count as one and cross dots, never separators.
    {"*", "Notes", true},
    {"**", "Notes", true},
    {"*.*", "Notes", true},  // "." matches nothing at a dotless end
    {"*.*", "a.b.c", true},
    {"*.txt", "letter.TXT", true},
    {"*.txt", "letter.txt.bak", false},
    {"*s", "Notes", true},
    {"n*s", "Notes", true},
    {"n*x", "Notes", false},
    {"notes*", "NOTES 2", true},
    {"*a*a*a*b", "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa", false},
    // "?" consumes one character, but nothing at a dot or at the end.
    {"NOTE?", "NOTE", true},
    {"NOTE?", "NOTES", true},
    {"NOTE?", "NOTESS", false},
    {"a?c", "abc", true},
    {"a?c", "a.c", false},
    {"a?.c", "a.c", true},
    {"??", "a", true},
    // "." matches a dot, or nothing at the end of a dotless component.
    {"a.", "a", true},
    {"a.", "a.", true},
    {"a.b", "ab", false},
    {"a.", "a.b", false},
    {"a.*", "a", true},
    // Components: separators of either kind match each other.
    {"*", "A/B", false},
    {"*\\*", "A/B", true},
    {"*/*", "A\\B", true},
    {"a\\*", "a", false},
    {"a", "a/", false},
    {"a/", "a\\", true},
    {"*\\b", "x.y\\b", true},
    // A leading separator pair must be matched by one in the pattern.
    {"\\\\*", "//server", true},
    {"*", "//server", false},
    {"\\*", "\\share", true},
    // Colons outside a drive prefix never match.
    {"*", "Disk 1: Data", false},
    {"*:*", "Disk 1: Data", false},
    // Drive prefixes: both or neither, same letter in any case.
    {"c:*", "C:notes", true},
    {"C:*", "d:notes", false},
    {"*", "C:notes", false},
    {"C:*", "notes", false},
    {"C:\\*", "c:\\Notes", true},
    {"1:*", "1:x", false},  // not a drive prefix: a colon in the rest
};

TEST(TitleMatch, TableOfCases) {
  for (const Case& c : kCases)
    EXPECT_EQ(TitleMatch(c.pattern, c.title) == 0, c.matches) << "pattern \"" << c.pattern << "\" title \"" << c.title << '"';
}

TEST(TitleMatch, NullCountsAsEmpty) {
  EXPECT_EQ(TitleMatch(nullptr, nullptr), 0u);
  EXPECT_EQ(TitleMatch(nullptr, ""), 0u);
  EXPECT_NE(TitleMatch(nullptr, "x"), 0u);
  EXPECT_EQ(TitleMatch("*", nullptr), 0u);
}

}  // namespace
