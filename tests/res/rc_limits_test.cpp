// Scripts that ask for more than the compiler can compute or the layer can
// load: each stops with the script's line and a clear reason (exit status
// 1 from qvrc), never with a crash or an image the layer refuses.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "compile_fixture.h"
#include "res/accel_codec.h"
#include "res/dialog_codec.h"
#include "res/menu_codec.h"

namespace os2::res::test {
namespace {

// Scripts are generated at and just past each limit of the compiler, and the exact message and
// line are checked. This helper turns a compilation into its error text, or "(compiled)", while
// the builders further down repeat items or nest lists to a wanted count or depth. Where a limit
// is tested from both sides, the largest allowed script is compiled, and for lists and nesting the
// result is also decoded, to show that the compiler and the reading code agree. The last test runs
// the tool as a separate process.
std::string compile_error(const std::string& script) {
  auto out = compile_script_text(script);
  return out.ok() ? "(compiled)" : out.error();
}

std::string repeated(const std::string& text, size_t count) {
  std::string out;
  // The callers ask for up to 100,000 copies, so the space is taken once.
  out.reserve(text.size() * count);
  for (size_t i = 0; i < count; ++i) out += text;
  return out;
}

struct BadScript {
  const char* name;
  std::string script;
  const char* message;
};

// Intermediate results must fit a signed 64-bit integer. The passing script at the end reaches
// both ends: -(1<<62) - (1<<62) is the smallest value, and (1<<62) - 1 + (1<<62) the largest, with
// the 1 taken off first so that the sum never goes over.
TEST(RcLimits, ArithmeticFaultsAreErrors) {
  // 1<<63 is the smallest 64-bit value, and dividing it by -1 would give 2^63, one more than the
  // largest. On some processors that division traps, for the remainder as well, so both operators
  // need the check. In the difference row the first subtraction still fits and only the final - 1
  // overflows.
  const BadScript scripts[] = {
      {"INT64_MIN / -1", "\n\nACCELTABLE ((1<<63)/-1)\n", "main.rc:3: arithmetic overflow in '/'"},
      {"INT64_MIN % -1", "ACCELTABLE ((1<<63)%-1)\n", "main.rc:1: arithmetic overflow in '%'"},
      {"modulo by zero", "MENU 7 % (3 - 3)\n", "main.rc:1: division by zero"},
      {"product", "MENU (1<<62) * 2\n", "main.rc:1: arithmetic overflow in '*'"},
      {"sum", "MENU (1<<62) + (1<<62)\n", "main.rc:1: arithmetic overflow in '+'"},
      {"difference", "MENU -(1<<62) - (1<<62) - 1\n", "main.rc:1: arithmetic overflow in '-'"},
      {"unary minus", "MENU -(1<<63)\n", "main.rc:1: arithmetic overflow in '-'"},
      {"in #if", "#if (1<<63) / -1\n#endif\n", "main.rc:1: arithmetic overflow in '/'"},
  };
  for (const BadScript& bad : scripts) {
    SCOPED_TRACE(bad.name);
    EXPECT_EQ(compile_error(bad.script), bad.message);
  }
  // The largest values themselves are fine.
  EXPECT_EQ(compile_error("#if -(1<<62) - (1<<62) < 0 && (1<<62) - 1 + (1<<62) > 0\nMENU 1\nBEGIN\nEND\n#endif\n"),
            "(compiled)");
}

// A parser that recurses for each parenthesis, sign or cast would use up the stack on these
// scripts, so depth must be counted on every such path.
TEST(RcLimits, DeepNestingIsAnErrorNotAStackOverflow) {
  const BadScript scripts[] = {
      {"3,000 parentheses", "\nMENU " + std::string(3000, '(') + "1" + std::string(3000, ')') + "\n",
       "main.rc:2: expression is nested more than 256 deep"},
      {"100,000 unary minus signs", "MENU " + std::string(100000, '-') + "1\n",
       "main.rc:1: expression is nested more than 256 deep"},
      {"100,000 casts", "MENU " + repeated("(T)", 100000) + "1\n", "main.rc:1: expression is nested more than 256 deep"},
      {"in #if", "#if " + std::string(3000, '(') + "1" + std::string(3000, ')') + "\n#endif\n",
       "main.rc:1: expression is nested more than 256 deep"},
      {"names standing for names 100,000 deep",
       [] {
         std::string s;
         // Each name stands for the next one. The 100,000 defines fill as many lines and are
         // accepted; the error comes on the line after them, where N0 is used.
         for (int i = 0; i < 100000; ++i) s += "#define N" + std::to_string(i) + " N" + std::to_string(i + 1) + "\n";
         return s + "MENU N0\n";
       }(),
       "main.rc:100001: names stand for names more than 256 deep"},
      {"names doubling 40 times",
       [] {
         std::string s;
         // Each name stands for the next one twice, so N0 would grow to 2^40 tokens. The chain is
         // only 40 deep, well under the depth limit, so only the limit on tokens can stop it.
         for (int i = 0; i < 40; ++i)
           s += "#define N" + std::to_string(i) + " N" + std::to_string(i + 1) + " N" + std::to_string(i + 1) + "\n";
         return s + "MENU N0\n";
       }(),
       "main.rc:41: a name expands to more than 65536 tokens"},
  };
  for (const BadScript& bad : scripts) {
    SCOPED_TRACE(bad.name);
    EXPECT_EQ(compile_error(bad.script), bad.message);
  }
  // 200 levels are within the limit of 256 and must still compile.
  EXPECT_EQ(compile_error("MENU " + std::string(200, '(') + "1" + std::string(200, ')') + "\nBEGIN\nEND\n"),
            "(compiled)");
}

// A block of `count` copies of `item`, after `head`; the item numbered
// `count` sits on line `head lines + count + 1`.
std::string block(const std::string& head, const std::string& item, size_t count) {
  return head + "BEGIN\n" + repeated(item, count) + "END\n";
}

// Each kind of list one past its limit, with the error at the first item
// too many (after the statement and BEGIN, and DIALOG's two lines). One
// test per resource kind, as each compiles 65,536 items.
const size_t too_many = max_list_length + 1;
const std::string at = "main.rc:" + std::to_string(too_many + 2) + ": ";
const std::string in_dialog = "main.rc:" + std::to_string(too_many + 4) + ": ";
// Only the outer BEGIN is opened here, so callers must add the matching END.
const std::string dialog_head = "DLGTEMPLATE 1\nBEGIN\nDIALOG \"\", 1, 0, 0, 9, 9\n";

// Counts are stored in 16 bits, where 65536 would become 0 and the table would read back as empty.
TEST(RcLimits, AcceleratorCountThatWouldWrapIsRefused) {
  EXPECT_EQ(compile_error(block("ACCELTABLE 1\n", "\"a\", 1\n", too_many)),
            at + "an accelerator table holds at most 65535 entries");
  // Exactly 65535 entries must compile and keep their count when read back, so the check is not
  // one too strict.
  auto full = compile_script_text(block("ACCELTABLE 1\n", "\"a\", 1\n", max_list_length));
  ASSERT_TRUE(full.ok()) << full.error();
  auto table = decode_accel_table(*ImageReader::open(full->image)->find(ResourceType::AccelTable, 1));
  ASSERT_TRUE(table.ok()) << table.error();
  EXPECT_EQ(table->entries.size(), max_list_length);
}

TEST(RcLimits, MenuItemCountThatWouldWrapIsRefused) {
  EXPECT_EQ(compile_error(block("MENU 1\n", "MENUITEM \"a\", 1\n", too_many)), at + "a menu holds at most 65535 items");
}

TEST(RcLimits, DialogChildCountThatWouldWrapIsRefused) {
  // The block supplies the BEGIN and END around the children; the last END closes the template.
  EXPECT_EQ(compile_error(dialog_head + block("", "LISTBOX 1, 0, 0, 1, 1\n", too_many) + "END\n"),
            in_dialog + "a window holds at most 65535 children");
}

TEST(RcLimits, PresentationParameterCountThatWouldWrapIsRefused) {
  // The empty line stands where the children's BEGIN would be, so in_dialog gives the right line
  // here too.
  EXPECT_EQ(compile_error(dialog_head + "\n" + repeated("PRESPARAMS 1, 2\n", too_many) + "END\n"),
            in_dialog + "a window holds at most 65535 presentation parameters");
}

TEST(RcLimits, HelpTableCountsThatWouldWrapAreRefused) {
  EXPECT_EQ(compile_error(block("HELPTABLE 1\n", "HELPITEM 1, 2, 3\n", too_many)),
            at + "a help table holds at most 65535 items");
  EXPECT_EQ(compile_error(block("HELPSUBTABLE 1\n", "HELPSUBITEM 1, 2\n", too_many)),
            at + "a help subtable holds at most 65535 items");
}

// `lists` counts the menu's own list, so the loop starts at 1: nested_menu(2) writes one SUBMENU.
// Each list, the outer one included, needs its own END.
std::string nested_menu(int lists) {
  std::string s = "MENU 1\nBEGIN\n";
  for (int i = 1; i < lists; ++i) s += "SUBMENU \"s\", " + std::to_string(i) + "\nBEGIN\n";
  s += "MENUITEM \"deepest\", 99\n";
  for (int i = 0; i < lists; ++i) s += "END\n";
  return s;
}

// Every level opens a BEGIN inside the window before it and holds one GROUPBOX. The extra END at
// the last closes the template.
std::string nested_dialog(int levels_below_frame) {
  std::string s = "DLGTEMPLATE 1\nBEGIN\nDIALOG \"\", 1, 0, 0, 9, 9\n";
  for (int i = 0; i < levels_below_frame; ++i) s += "BEGIN\nGROUPBOX \"\", 2, 0, 0, 9, 9\n";
  for (int i = 0; i < levels_below_frame; ++i) s += "END\n";
  return s + "END\n";
}

TEST(RcLimits, NestingTheLayerCannotReadIsRefused) {
  auto menu = compile_script_text(nested_menu(max_menu_depth));
  ASSERT_TRUE(menu.ok()) << menu.error();
  EXPECT_TRUE(decode_menu(*ImageReader::open(menu->image)->find(ResourceType::Menu, 1)).ok());
  EXPECT_EQ(compile_error(nested_menu(max_menu_depth + 1)), "main.rc:67: submenus nest at most 31 deep");

  auto dialog = compile_script_text(nested_dialog(max_dialog_depth));
  ASSERT_TRUE(dialog.ok()) << dialog.error();
  EXPECT_TRUE(decode_dialog(*ImageReader::open(dialog->image)->find(ResourceType::Dialog, 1)).ok());
  EXPECT_EQ(compile_error(nested_dialog(max_dialog_depth + 1)), "main.rc:69: dialog windows nest at most 32 deep");
  // A hostile depth fails just as early.
  EXPECT_EQ(compile_error(nested_dialog(100000)), "main.rc:69: dialog windows nest at most 32 deep");
}

// The tool itself: the message on stderr and exit status 1.
TEST(RcLimits, ToolExitsWithStatusOne) {
  // The process id in the name keeps test runs at the same time out of each other's directory.
  std::filesystem::path dir = std::filesystem::temp_directory_path() / ("rc_limits_" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  const std::pair<std::string, std::string> scripts[] = {
      {"ACCELTABLE ((1<<63)/-1)\n", "crash.rc:1: arithmetic overflow in '/'"},
      {"MENU " + std::string(100000, '-') + "1\n", "crash.rc:1: expression is nested more than 256 deep"},
  };
  for (const auto& [script, message] : scripts) {
    SCOPED_TRACE(message);
    // The temporary stream is closed at the end of this statement, so the script is on disk before
    // the tool starts.
    std::ofstream(dir / "crash.rc") << script;
    // Changing directory first lets the script be named without a path, as the expected messages
    // have it. popen reads standard output only, so 2>&1 brings the error text in.
    std::string command = "cd '" + dir.string() + "' && '" QVRC "' -o out.res crash.rc 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string output;
    char buffer[256];
    while (size_t n = fread(buffer, 1, sizeof buffer, pipe)) output.append(buffer, n);
    // The output has been read to its end by now, so the tool cannot be left blocked on a full
    // pipe while pclose waits for it.
    int status = pclose(pipe);
    // The exit status has a meaning only after a normal exit, not after a signal.
    ASSERT_TRUE(WIFEXITED(status)) << output;
    EXPECT_EQ(WEXITSTATUS(status), 1);
    // Equality also rules out any further output around the message.
    EXPECT_EQ(output, message + "\n");
  }
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace os2::res::test
