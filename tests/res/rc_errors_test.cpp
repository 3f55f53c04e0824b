// Bad scripts stop the compiler with the file, the line and the reason.
#include <gtest/gtest.h>

#include <map>

#include "tools/rc/rc_compiler.h"

namespace os2::res::test {
namespace {

// Small scripts held in memory are compiled, and each must fail with exactly one expected message.
// Every row of the table carries its own files, which compile_error serves to the compiler through
// a loader together with this header, so no disk is touched. A last test compiles a sound script
// of similar shapes, to show that the failures come from the faults and not from the setup.
const char* const styles_header =
    "#define WS_VISIBLE 0x80000000\n#define WS_TABSTOP 0x20000\n#define WC_BUTTON ((PCSZ)0xffff0003)\n"
    "#define WC_FRAME ((PCSZ)0xffff0001)\n#define FS_DLGBORDER 0x80\n#define WS_CLIPSIBLINGS 0x10000000\n"
    "#define WS_SAVEBITS 0x04000000\n#define BS_PUSHBUTTON 0\n#define MIS_TEXT 1\n";

// One row of the table: the script's files by path, and the full error text, with file and line,
// that they must give.
struct BadScript {
  const char* name;
  std::map<std::string, std::string> files;  // main.rc is compiled
  const char* message;
};

// Returns the compiler's error, or "(compiled)" on success, so that a script that wrongly compiles
// shows up as a plain text mismatch.
std::string compile_error(const std::map<std::string, std::string>& files) {
  rc::RcOptions options;
  std::map<std::string, std::string> all = files;
  // Added after the copy, so it replaces a styles.h that a row might bring.
  all["styles.h"] = styles_header;
  // Naming the header here makes its styles known without an #include in main.rc. It leaves out
  // BS_AUTOCHECKBOX, and the row on missing default styles relies on that.
  options.headers = {"styles.h"};
  // The lambda holds its own copy of the files, so it does not depend on this function's locals.
  // An empty optional tells the compiler that the file does not exist, which leads to the "cannot
  // find" messages.
  options.loader = [all](const std::string& path) -> std::optional<std::string> {
    auto it = all.find(path);
    return it == all.end() ? std::nullopt : std::optional(it->second);
  };
  auto out = rc::compile_resource_script("main.rc", options);
  return out.ok() ? "(compiled)" : out.error();
}

const char* const pixmap_head = "QVPIXMAP\nsize 2 2\ncolours\n. none\n";

const BadScript bad_scripts[] = {
    {"unknown statement", {{"main.rc", "\n\nSTRINGTABLE 1\n"}},
     "main.rc:3: expected a resource statement but found 'STRINGTABLE'"},
    {"END missing", {{"main.rc", "MENU 1\nBEGIN\n  MENUITEM \"a\", 1\n"}}, "main.rc:4: END is missing"},
    {"comma missing", {{"main.rc", "MENU 1\nBEGIN\n  MENUITEM \"a\" 1\nEND\n"}},
     "main.rc:3: expected ',' but found '1'"},
    {"undefined style", {{"main.rc", "DLGTEMPLATE 1\nBEGIN\n DIALOG \"x\", 1, 0, 0, 10, 10, FS_NOTHING\n"}},
     "main.rc:3: FS_NOTHING is not defined"},
    {"default style missing from headers",
     {{"main.rc", "DLGTEMPLATE 1\nBEGIN\n DIALOG \"x\", 1, 0, 0, 10, 10\n BEGIN\n  AUTOCHECKBOX \"a\", 2, 0, 0, 9, 9\n"}},
     "main.rc:5: BS_AUTOCHECKBOX is not defined; name the header that defines it"},
    {"control statement unknown",
     {{"main.rc", "DLGTEMPLATE 1\nBEGIN\n DIALOG \"x\", 1, 0, 0, 10, 10\n BEGIN\n  SLIDER 2, 0, 0, 9, 9\n"}},
     "main.rc:5: expected a control statement but found 'SLIDER'"},
    {"template without DIALOG", {{"main.rc", "DLGTEMPLATE 1\nBEGIN\n PUSHBUTTON \"a\", 1, 0, 0, 1, 1\nEND\n"}},
     "main.rc:3: expected DIALOG but found 'PUSHBUTTON'"},
    {"coordinate out of range",
     {{"main.rc", "DLGTEMPLATE 1\nBEGIN\n DIALOG \"x\", 1, 0, 40000, 10, 10\n"}},
     "main.rc:3: y 40000 is out of range -32768 to 32767"},
    {"resource id 0", {{"main.rc", "MENU 0\nBEGIN\nEND\n"}}, "main.rc:1: menu id 0 is out of range 1 to 65535"},
    {"defined twice", {{"main.rc", "MENU 7\nBEGIN\nEND\nMENU 7\nBEGIN\nEND\n"}}, "main.rc:4: MENU 7 is defined twice"},
    {"string not closed", {{"main.rc", "MENU 1\nBEGIN\n MENUITEM \"abc, 1\nEND\n"}}, "main.rc:3: string is not closed"},
    {"comment not closed", {{"main.rc", "MENU 1\n/* no end\n\n"}}, "main.rc:2: comment is not closed"},
    {"bad number", {{"main.rc", "MENU 12x\n"}}, "main.rc:1: bad number '12x'"},
    {"accelerator key of two characters", {{"main.rc", "ACCELTABLE 1\nBEGIN\n \"ab\", 5\nEND\n"}},
     "main.rc:3: an accelerator key in quotes is one character"},
    {"accelerator option unknown", {{"main.rc", "ACCELTABLE 1\nBEGIN\n \"a\", 5, META\nEND\n"}},
     "main.rc:3: unknown accelerator option 'META'"},
    {"help subitem of the wrong size",
     {{"main.rc", "HELPSUBTABLE 2 SUBITEMSIZE 3\nBEGIN\n HELPSUBITEM 800, 1100\nEND\n"}},
     "main.rc:3: HELPSUBITEM has 2 values; the subtable's items have 3"},
    {"help table item word", {{"main.rc", "HELPTABLE 1\nBEGIN\n HELPSUBITEM 1, 2\nEND\n"}},
     "main.rc:3: expected HELPITEM but found 'HELPSUBITEM'"},
    {"include missing", {{"main.rc", "\n#include \"ids.h\"\n"}}, "main.rc:2: cannot find ids.h"},
    {"error inside an included script",
     {{"main.rc", "#include \"part.rc\"\n"}, {"part.rc", "MENU 1\nBEGIN\n  MENUITEM 5\nEND\n"}},
     "part.rc:3: expected menu text in quotes but found '5'"},
    {"#ifdef without #endif", {{"main.rc", "#ifdef X\nMENU 1\n"}}, "main.rc:1: #if without #endif"},
    {"#else without #if", {{"main.rc", "MENU 1\n#else\n"}}, "main.rc:2: #else without #if"},
    {"unknown directive", {{"main.rc", "#import \"x\"\n"}}, "main.rc:1: unknown directive #import"},
    {"redefined differently", {{"main.rc", "#define A 1\n#define A 2\n"}},
     "main.rc:2: A is already defined differently at main.rc:1"},
    {"macro with arguments", {{"main.rc", "#define F(x) x\nMENU F(1)\n"}},
     "main.rc:2: F is a macro with arguments, which scripts cannot use"},
    {"division by zero", {{"main.rc", "MENU 4/0\n"}}, "main.rc:1: division by zero"},
    {"icon file missing", {{"main.rc", "ICON 1 app.pix\n"}}, "main.rc:1: cannot find app.pix"},
    {"pixmap row too short", {{"main.rc", "ICON 1 app.pix\n"}, {"app.pix", std::string(pixmap_head) + "pixels\n..\n.\n"}},
     "app.pix:7: row is 1 pixels wide; the pixmap is 2"},
    {"pixmap colour unknown", {{"main.rc", "ICON 1 app.pix\n"}, {"app.pix", std::string(pixmap_head) + "pixels\n.x\n..\n"}},
     "app.pix:6: colour 'x' is not in the colours"},
    {"pixmap without magic", {{"main.rc", "POINTER 1 \"p.pix\"\n"}, {"p.pix", "\nsize 2 2\n"}},
     "p.pix:2: not a text pixmap (QVPIXMAP expected)"},
    {"text too long for the image", {{"main.rc", "MENU 1\nBEGIN\n MENUITEM \"" + std::string(70000, 'a') + "\", 1\n"}},
     "main.rc:3: string is longer than 65535 bytes"},
    {"presentation parameter too long for the image",
     {{"main.rc", "DLGTEMPLATE 1\nBEGIN\n DIALOG \"x\", 1, 0, 0, 10, 10\n PRESPARAMS 15, \"" + std::string(40000, 'a') +
                      "\", \"" + std::string(40000, 'b') + "\"\n"}},
     "main.rc:4: presentation parameter is longer than 65535 bytes"},
    {"pixmap too large", {{"main.rc", "ICON 1 app.pix\n"}, {"app.pix", "QVPIXMAP\nsize 2 999\n"}},
     "app.pix:2: size must be 1 to 256"},
};

TEST(RcErrors, BadScriptsReportFileLineAndReason) {
  for (const BadScript& bad : bad_scripts) {
    // The rows share one EXPECT, so the name tells which of them failed.
    SCOPED_TRACE(bad.name);
    // The whole message is compared, so a change of wording in the compiler needs the same change
    // in the table.
    EXPECT_EQ(compile_error(bad.files), bad.message);
  }
}

// It uses a menu, dialog, icon, help subtable and included accelerator table like those above,
// with the faults put right: three values for SUBITEMSIZE 3, ALT in place of META, and two full
// pixmap rows.
TEST(RcErrors, GoodScriptOfTheSameShapesCompiles) {
  // Guards the table above: its scripts fail for their one fault only.
  std::map<std::string, std::string> files{
      {"main.rc",
       "#include \"part.rc\"\nMENU 7\nBEGIN\n MENUITEM \"a\", 1\nEND\nDLGTEMPLATE 1\nBEGIN\n"
       " DIALOG \"x\", 1, 0, 0, 10, 10\n BEGIN\n  PUSHBUTTON \"b\", 2, 0, 0, 9, 9\n END\nEND\n"
       "ICON 1 app.pix\nHELPSUBTABLE 2 SUBITEMSIZE 3\nBEGIN\n HELPSUBITEM 800, 1100, 5\nEND\n"},
      {"part.rc", "ACCELTABLE 1\nBEGIN\n \"a\", 5, ALT\nEND\n"},
      {"app.pix", std::string(pixmap_head) + "pixels\n..\n..\n"}};
  EXPECT_EQ(compile_error(files), "(compiled)");
}

}  // namespace
}  // namespace os2::res::test
