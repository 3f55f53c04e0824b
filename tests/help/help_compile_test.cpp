// Help sources compiled and read back: panels by number and by name, with
// their titles and formatted paragraphs.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "help/help_library.h"
#include "tools/hc/hc_compiler.h"

namespace os2::help::test {
namespace {

// Compiles a small help source, loads the resulting bytes as a library and checks what comes back:
// panels found by number or name, runs with highlights and links, and lists, notes and examples.
// Each test compiles the source afresh, so none depends on another. A failure is recorded without
// stopping, because a function that returns a value can't use ASSERT. An empty library is returned
// then, and the checks in the calling test fail in turn.
HelpLibrary compile_test_source() {
  std::ifstream in(std::string(QV_TEST_HELP_DIR) + "/test.ipf");
  std::ostringstream text;
  text << in.rdbuf();
  auto bytes = compile_help_source("test.ipf", text.str());
  EXPECT_TRUE(bytes.ok()) << (bytes.ok() ? "" : bytes.error());
  auto library = HelpLibrary::from_bytes(bytes.ok() ? *bytes : std::vector<uint8_t>{});
  EXPECT_TRUE(library.ok());
  return library.ok() ? std::move(*library) : HelpLibrary{};
}

// A run is its text, a highlight level and a link. Level 0 with an empty link is ordinary text.
Run plain(const char* text) { return {text, 0, {}}; }
Run link_to(const char* text, uint16_t number) { return {text, 0, {LinkKind::Number, number, ""}}; }
// A link by name keeps number 0 and stores the name, which the expected paragraph below has in
// lower case.
Run link_to(const char* text, const char* name) { return {text, 0, {LinkKind::Name, 0, name}}; }

TEST(HelpCompile, PanelsByNumberAndByName) {
  HelpLibrary library = compile_test_source();
  EXPECT_EQ(library.title(), "Test Help");
  ASSERT_EQ(library.panels().size(), 3u);

  struct Lookup {
    const Panel* panel;
    const char* title;
    uint8_t level;
  };
  // The uint16_t casts select lookup by number. Names match without regard to case, and number
  // 1000 and "Main" lead to the same title and level.
  const Lookup lookups[] = {
      {library.panel(uint16_t{1000}), "General help", 1},
      {library.panel("Main"), "General help", 1},
      {library.panel("MAIN"), "General help", 1},
      {library.panel(uint16_t{1100}), "Buttons", 2},
      {library.panel("windowlist"), "Window List", 2},
  };
  for (const Lookup& l : lookups) {
    ASSERT_NE(l.panel, nullptr) << l.title;
    EXPECT_EQ(l.panel->title, l.title);
    EXPECT_EQ(l.panel->level, l.level);
  }
  EXPECT_EQ(library.panel(uint16_t{1200}), nullptr);
  EXPECT_EQ(library.panel("Options"), nullptr);
  // A panel that has just a name is stored with number 0.
  EXPECT_EQ(library.panel("WindowList")->number, 0);
}

TEST(HelpCompile, ParagraphsKeepHighlightsAndLinks) {
  HelpLibrary library = compile_test_source();
  const Panel* main = library.panel(uint16_t{1000});
  ASSERT_NE(main, nullptr);
  // A highlight or a link splits the sentence into separate runs, and the blanks stay with the
  // plain text beside it. Whole vectors are compared, so an extra empty run would fail too.
  std::vector<Paragraph> expected{
      {ParagraphKind::Text, 0, 0, {plain("This is the "), {"general", 2, {}}, plain(" help.")}},
      {ParagraphKind::Text, 0, 0,
       {plain("See "), link_to("the buttons", 1100), plain(" or "), link_to("the list", "windowlist"), plain(".")}},
  };
  EXPECT_EQ(main->paragraphs, expected);
}

TEST(HelpCompile, ListsNotesAndExamples) {
  HelpLibrary library = compile_test_source();
  struct Row {
    ParagraphKind kind;
    uint8_t depth;
    uint16_t number;
    const char* text;
  };
  // Depth counts list nesting, so the numbered items inside the bullet list are at depth 2 and
  // count from 1. Text after the list returns to depth 0, and paragraphs that aren't numbered hold
  // 0.
  const Row buttons[] = {
      {ParagraphKind::Bullet, 1, 0, "Save writes & keeps."},
      {ParagraphKind::Bullet, 1, 0, "Reload"},
      {ParagraphKind::Numbered, 2, 1, "first"},
      {ParagraphKind::Numbered, 2, 2, "second"},
      {ParagraphKind::Text, 0, 0, "After the list."},
  };
  // An example is a single paragraph that keeps its line break and its runs of blanks.
  const Row window_list[] = {
      {ParagraphKind::Note, 0, 0, "Titles compare without regard to case."},
      {ParagraphKind::Example, 0, 0, "  keep   these\n    spaces"},
  };
  // The ASSERTs leave just this lambda, so a mismatch in the first panel doesn't keep the second
  // from being checked. Comparing the sizes first keeps the indexing below within both lists.
  auto check = [](const Panel* panel, std::span<const Row> rows) {
    ASSERT_NE(panel, nullptr);
    ASSERT_EQ(panel->paragraphs.size(), rows.size()) << panel->title;
    for (size_t i = 0; i < rows.size(); ++i) {
      const Paragraph& p = panel->paragraphs[i];
      // Adds the row's text to a failure message, since the tuple comparison alone wouldn't tell
      // which paragraph differed.
      SCOPED_TRACE(rows[i].text);
      EXPECT_EQ(std::tuple(p.kind, p.depth, p.number), std::tuple(rows[i].kind, rows[i].depth, rows[i].number));
      EXPECT_EQ(p.text(), rows[i].text);
    }
  };
  check(library.panel(uint16_t{1100}), buttons);
  check(library.panel("WindowList"), window_list);
}

}  // namespace
}  // namespace os2::help::test
