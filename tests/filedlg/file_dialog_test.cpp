// WinFileDlg with a script standing in for the user: what the caller gets
// back in the FILEDLG for each kind of answer, where the dialog starts,
// that it is modal, and the name table's release.
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "file_dialog_fixture.h"
#include "pm/filedlg/file_dialog_template.h"

namespace {

using namespace filedlgtest;

TEST_F(FileDialogTest, ScriptedAnswers) {
  struct Row {
    const char* name;
    ULONG fl;
    FileDialogAnswer answer;
    LONG lReturn;
    std::vector<std::string> chosen;  // fully qualified, relative to docs; empty for none
  };
  // An absolute path outside docs, worked out at run time because the tree is in a temporary
  // folder.
  const std::string other_d = TempTree::on_c(tree.root() / "other" / "d.txt");
  // Expected names are in the order of the answer, not sorted, and in the case the files have on
  // disk: "A.TXT" comes back as a.txt. A name that does not exist, New.txt, keeps the case it was
  // given. Without FDS_MULTIPLESEL only the first name counts.
  const Row rows[] = {
      {"one file", FDS_OPEN_DIALOG, {true, {"a.txt"}}, DID_OK, {in_docs("a.txt")}},
      {"two files in order", kAddFlags, {true, {"b.txt", "a.txt"}}, DID_OK, {in_docs("b.txt"), in_docs("a.txt")}},
      {"relative and absolute", kAddFlags, {true, {"sub\\c.txt", other_d}}, DID_OK, {in_docs("sub/c.txt"), other_d}},
      {"forward slashes and dots", kAddFlags, {true, {"./sub/../b.txt"}}, DID_OK, {in_docs("b.txt")}},
      {"other case", kAddFlags, {true, {"A.TXT", "SUB\\C.Txt"}}, DID_OK, {in_docs("a.txt"), in_docs("sub/c.txt")}},
      {"a new name", FDS_SAVEAS_DIALOG, {true, {"New.txt"}}, DID_OK, {in_docs("New.txt")}},
      {"two without multiple selection", FDS_OPEN_DIALOG, {true, {"b.txt", "a.txt"}}, DID_OK, {in_docs("b.txt")}},
      {"cancel", kAddFlags, {false, {"a.txt"}}, DID_CANCEL, {}},
      {"OK with nothing chosen", kAddFlags, {true, {}}, DID_CANCEL, {}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    FILEDLG fd = request(row.fl, TempTree::on_c(docs));
    HWND hwnd = run(fd, row.answer);
    EXPECT_NE(hwnd, 0u);
    EXPECT_FALSE(WinIsWindow(hab, hwnd)) << "a modal dialog is gone when the call returns";
    EXPECT_EQ(fd.lReturn, row.lReturn);
    // A cancel is not an error: lSRC reports success for every row, and only lReturn tells OK from
    // cancel.
    EXPECT_EQ(fd.lSRC, FDS_SUCCESSFUL);
    // Covers both the cancel and an OK with no names, which the caller sees as a cancel too.
    if (row.chosen.empty()) {
      EXPECT_EQ(fd.ulFQFCount, 0u);
      EXPECT_EQ(fd.papszFQFilename, nullptr);
      EXPECT_EQ(std::string(fd.szFullFile), TempTree::on_c(docs)) << "left as the caller set it";
      continue;
    }
    EXPECT_EQ(std::string(fd.szFullFile), row.chosen.front());
    EXPECT_EQ(fd.ulFQFCount, row.chosen.size());
    // The flag decides whether there is a name table, not the number of names: one file chosen
    // with kAddFlags still gets a table, which the caller must free. Without the flag the name is
    // in szFullFile alone.
    if (row.fl & FDS_MULTIPLESEL) {
      ASSERT_NE(fd.papszFQFilename, nullptr);
      EXPECT_EQ(table(fd), row.chosen);
      EXPECT_TRUE(WinFreeFileDlgList(fd.papszFQFilename));
    } else {
      EXPECT_EQ(fd.papszFQFilename, nullptr);
    }
  }
}

// One name that cannot be resolved spoils the whole answer: a.txt is good, but it is not handed
// back either. No table is made, so there is nothing to free.
TEST_F(FileDialogTest, UnnameableChoiceEndsAsInvalidName) {
  FILEDLG fd = request(kAddFlags, TempTree::on_c(docs));
  run(fd, {true, {"a.txt", "Q:\\nowhere.txt"}});  // no drive Q:
  EXPECT_EQ(fd.lReturn, DID_CANCEL);
  EXPECT_EQ(fd.lSRC, FDS_ERR_INVALID_PATHFILE);
  EXPECT_EQ(fd.ulFQFCount, 0u);
  EXPECT_EQ(fd.papszFQFilename, nullptr);
}

TEST_F(FileDialogTest, StartFolderFromFullFile) {
  // The current directory belongs to the whole process, so the destructor puts it back even when
  // an ASSERT leaves the test early. As a local it runs before the fixture's tree is destroyed.
  struct Cwd {
    std::filesystem::path saved = std::filesystem::current_path();
    ~Cwd() { std::filesystem::current_path(saved); }
  } restore;
  ASSERT_EQ(::chdir(tree.folder("other").c_str()), 0);
  struct Row {
    std::string full_file;
    std::string expected;  // szFullFile after the script answers "x.txt"
  };
  // No folder of the tree has an x.txt, so the folder in the result can only come from where the
  // dialog started.
  const Row rows[] = {
      {TempTree::on_c(docs), in_docs("x.txt")},                         // a folder opens that folder
      {TempTree::on_c(docs / "sub"), in_docs("sub/x.txt")},
      {TempTree::on_c(docs / "b.txt"), in_docs("x.txt")},               // a file opens its folder
      {TempTree::on_c(docs) + "\\SUB", in_docs("sub/x.txt")},            // found without regard to case
      {"", TempTree::on_c(tree.root() / "other" / "x.txt")},           // empty: the current directory
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.full_file);
    FILEDLG fd = request(FDS_OPEN_DIALOG, row.full_file);
    run(fd, {true, {"x.txt"}});
    EXPECT_EQ(fd.lReturn, DID_OK);
    EXPECT_EQ(std::string(fd.szFullFile), row.expected);
  }
}

TEST_F(FileDialogTest, PatternInFullFileLimitsTheFileList) {
  // A third file that the pattern must leave out. "*.TXT" still matches the lower-case names, so
  // two of three are listed.
  tree.file("docs/e.dat");
  FILEDLG fd = request(FDS_OPEN_DIALOG, TempTree::on_c(docs) + "\\*.TXT");
  set_file_dialog_script([&](HWND dialog, const FILEDLG&) {
    HWND files = WinWindowFromID(dialog, os2::pm::filedlg::kFileList);
    EXPECT_EQ(SHORT1FROMMR(WinSendMsg(files, LM_QUERYITEMCOUNT, nullptr, nullptr)), 2);  // a.txt, b.txt
    return FileDialogAnswer{true, {"b.txt"}};
  });
  // Called directly, since run() would replace the script set above. The script's references to
  // locals stay valid because it runs inside this call.
  WinFileDlg(HWND_DESKTOP, owner, &fd);
  EXPECT_EQ(std::string(fd.szFullFile), in_docs("b.txt"));
}

TEST_F(FileDialogTest, ScriptSeesTheDialogShownAndTheOwnerDisabled) {
  FILEDLG fd = request(kAddFlags, TempTree::on_c(docs / "b.txt"));
  // The checks below sit inside the script, so a script that never ran would pass them all. This
  // flag catches that.
  bool called = false;
  set_file_dialog_script([&](HWND dialog, const FILEDLG& seen) {
    called = true;
    // The script is given the caller's own structure, not a copy.
    EXPECT_EQ(&seen, &fd);
    EXPECT_TRUE(WinIsWindowVisible(dialog));
    EXPECT_FALSE(WinIsWindowEnabled(owner));
    char text[CCHMAXPATH];
    WinQueryWindowText(dialog, sizeof text, text);
    EXPECT_STREQ(text, "Add Data File Objects");
    WinQueryDlgItemText(dialog, DID_OK, sizeof text, text);
    EXPECT_STREQ(text, "Add");
    WinQueryDlgItemText(dialog, os2::pm::filedlg::kFolderText, sizeof text, text);
    EXPECT_EQ(std::string(text), TempTree::on_c(docs));
    // FDS_CENTER: in the middle of the owner.
    SWP d, o;
    WinQueryWindowPos(dialog, &d);
    WinQueryWindowPos(owner, &o);
    // Halving whole numbers can round each centre differently, so one pixel of difference is
    // allowed.
    EXPECT_NEAR(d.x + d.cx / 2, o.x + o.cx / 2, 1);
    EXPECT_NEAR(d.y + d.cy / 2, o.y + o.cy / 2, 1);
    return FileDialogAnswer{true, {"a.txt"}};
  });
  WinFileDlg(HWND_DESKTOP, owner, &fd);
  EXPECT_TRUE(called);
  EXPECT_TRUE(WinIsWindowEnabled(owner));
  // kAddFlags includes FDS_MULTIPLESEL, so even this single name came with a table to free.
  WinFreeFileDlgList(fd.papszFQFilename);
}

TEST_F(FileDialogTest, WrongSizeIsRefused) {
  bool called = false;
  set_file_dialog_script([&](HWND, const FILEDLG&) {
    called = true;
    return FileDialogAnswer{};
  });
  for (ULONG size : {ULONG{328}, ULONG{0}, ULONG{sizeof(FILEDLG) + 4}}) {
    SCOPED_TRACE(size);
    FILEDLG fd = request(kAddFlags, "");
    fd.cbSize = size;
    // A mark that shows whether the call wrote to lSRC.
    fd.lSRC = -1;
    EXPECT_EQ(WinFileDlg(HWND_DESKTOP, owner, &fd), 0u);
    // lSRC is the fifth four-byte field and ends at byte 20. A structure that claims to be smaller
    // has no room for the error code, so with size 0 the -1 must stay; the other two sizes get the
    // error.
    EXPECT_EQ(fd.lSRC, size >= 20 ? FDS_ERR_INVALID_DIALOG : -1);
  }
  EXPECT_FALSE(called);
  EXPECT_EQ(WinFileDlg(HWND_DESKTOP, owner, nullptr), 0u);
}

TEST_F(FileDialogTest, FreeFileDlgList) {
  FILEDLG fd = request(kAddFlags, TempTree::on_c(docs));
  run(fd, {true, {"a.txt", "b.txt"}});
  ASSERT_NE(fd.papszFQFilename, nullptr);
  EXPECT_EQ(fd.papszFQFilename[2], nullptr);  // the table ends with a null entry too
  EXPECT_TRUE(WinFreeFileDlgList(fd.papszFQFilename));
  EXPECT_FALSE(WinFreeFileDlgList(fd.papszFQFilename)) << "a second free is refused";
  EXPECT_TRUE(WinFreeFileDlgList(nullptr));
  // A table the dialog did not make is refused, while a null pointer counts as freed. A caller can
  // therefore pass papszFQFilename on after a cancel.
  PSZ foreign[2] = {const_cast<PSZ>("C:\\x"), nullptr};
  EXPECT_FALSE(WinFreeFileDlgList(foreign));
}

}  // namespace
