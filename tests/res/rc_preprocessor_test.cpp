// The preprocessor reads C headers as a C compiler would for their
// #define lines, and takes #if branches as C does.
#include <gtest/gtest.h>

#include <map>

#include "res/image_reader.h"
#include "tools/rc/rc_compiler.h"

namespace os2::res::test {
namespace {

// A C header and a short script are compiled together, and the menus in the resulting image show
// what the preprocessor did. The header has things a script compiler cannot use, such as a
// typedef, a function, a float and a macro with arguments, and these must do no harm until a
// script uses them. Its values, A as 2 and B as 0, decide the conditions in the tests below.
const char* const c_header =
    "#pragma once\n"
    "#include <stddef.h>\n"
    "#define A 2\n#define B 0\n#define EMPTY\n"
    "#define RATIO 1.5f\n"
    "#define MAKE(x) ((x) << 1)\n"
    "#define WIDE (A * 10 + (int)3)\n"
    "#if 0\n#error don't read this\n#endif\n"
    "#ifdef __cplusplus\nextern \"C\" {\n#endif\n"
    "typedef struct _REC { char c; const char* s; } REC;\n"
    "int Function(REC* r, char c = 'x');\n"
    "#ifdef __cplusplus\n}\n#endif\n";

res::Result<rc::RcOutput> compile(const std::string& script) {
  std::map<std::string, std::string> files{{"c.h", c_header}, {"main.rc", script}};
  rc::RcOptions options;
  // c.h is read through this list, so the scripts use its names without an #include.
  options.headers = {"c.h"};
  options.loader = [files](const std::string& path) -> std::optional<std::string> {
    auto it = files.find(path);
    return it == files.end() ? std::nullopt : std::optional(it->second);
  };
  return rc::compile_resource_script("main.rc", options);
}

// Which menus exist tells which branches were taken.
std::vector<uint32_t> menus_of(const std::string& script) {
  auto out = compile(script);
  // error() is asked for only when the compilation failed.
  EXPECT_TRUE(out.ok()) << (out.ok() ? "" : out.error());
  // A function that returns a value cannot use ASSERT, so it records the failure above and returns
  // no ids.
  if (!out.ok()) return {};
  auto reader = ImageReader::open(out->image);
  std::vector<uint32_t> ids;
  for (const auto& e : reader->entries()) ids.push_back(e.id);
  return ids;
}

TEST(RcPreprocessor, ConditionsAsInC) {
  struct Row {
    const char* condition;
    bool taken;
  };
  // B is defined as 0, so it is false as a value though it counts as defined. An undefined name is
  // 0 in a condition, as in C.
  const Row rows[] = {
      {"A", true},
      {"B", false},
      {"UNDEFINED", false},
      {"defined(EMPTY)", true},
      {"defined UNDEFINED", false},
      {"A == 2 && !B", true},
      {"A >= 3 || B != 0", false},
      {"(A << 2) == 8", true},
      {"__has_include(\"c.h\")", true},
      {"__has_include(\"none.h\")", false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.condition);
    // Both branches hold a menu, so taking neither or both fails as surely as taking the wrong
    // one.
    std::string script = std::string("#if ") + row.condition + "\nMENU 1\nBEGIN\nEND\n#else\nMENU 2\nBEGIN\nEND\n#endif\n";
    EXPECT_EQ(menus_of(script), std::vector<uint32_t>{row.taken ? 1u : 2u});
  }
}

// B is defined, so #ifndef B gives way to menu 11, and the #elif 1 after it is skipped because its
// chain has already taken a branch. In the second chain B is 0 and A is 2, which gives 14 and
// skips 15. After #undef A, menu 16 is left out.
TEST(RcPreprocessor, NestedAndChainedBranches) {
  const char* script =
      "#ifdef A\n#ifndef B\nMENU 10\nBEGIN\nEND\n#else\nMENU 11\nBEGIN\nEND\n#endif\n"
      "#elif 1\nMENU 12\nBEGIN\nEND\n#endif\n"
      "#if B\nMENU 13\nBEGIN\nEND\n#elif A\nMENU 14\nBEGIN\nEND\n#elif 1\nMENU 15\nBEGIN\nEND\n#endif\n"
      "#undef A\n#ifdef A\nMENU 16\nBEGIN\nEND\n#endif\n";
  EXPECT_EQ(menus_of(script), (std::vector<uint32_t>{11, 14}));
}

TEST(RcPreprocessor, HeaderValuesInScripts) {
  // WIDE is (2 * 10 + (int)3), so the id is 23 and the cast changes nothing.
  EXPECT_EQ(menus_of("MENU WIDE\nBEGIN\nEND\n"), std::vector<uint32_t>{23});
  auto bad = compile("MENU RATIO\nBEGIN\nEND\n");
  ASSERT_FALSE(bad.ok());
  // The error names the script's line where RATIO is used, not the header's line that defines it.
  EXPECT_EQ(bad.error(), "main.rc:1: bad number '1.5f'");
  auto macro = compile("MENU MAKE(2)\nBEGIN\nEND\n");
  ASSERT_FALSE(macro.ok());
  EXPECT_EQ(macro.error(), "main.rc:1: MAKE is a macro with arguments, which scripts cannot use");
}

}  // namespace
}  // namespace os2::res::test
