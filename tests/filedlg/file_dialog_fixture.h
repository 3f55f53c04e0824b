// The file dialog tests' set-up: a temporary folder tree (docs with a.txt,
// b.txt and sub/c.txt; other/d.txt), an owner frame, and FILEDLG requests
// as the product fills them.
#pragma once

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "pm/filedlg/file_dialog_script.h"
#include "pm_fixture.h"
#include "temp_tree.h"

namespace filedlgtest {

using os2::pm::FileDialogAnswer;
using os2::pm::set_file_dialog_script;
using testtree::TempTree;

constexpr ULONG kAddFlags = FDS_CENTER | FDS_OPEN_DIALOG | FDS_MULTIPLESEL;

class FileDialogTest : public pmtest::PmTest {
 protected:
  void SetUp() override {
    PmTest::SetUp();
    set_file_dialog_script(nullptr);
    docs = tree.folder("docs");
    tree.file("docs/a.txt");
    tree.file("docs/b.txt");
    tree.file("docs/sub/c.txt");
    tree.file("other/d.txt");
    owner = make_frame("Owner", FCF_TITLEBAR);
    WinSetWindowPos(owner, HWND_TOP, 200, 150, 500, 400, SWP_MOVE | SWP_SIZE | SWP_SHOW);
  }
  void TearDown() override {
    set_file_dialog_script(nullptr);
    WinDestroyWindow(owner);
    PmTest::TearDown();
  }

  FILEDLG request(ULONG fl, const std::string& full_file) const {
    FILEDLG fd{};
    fd.cbSize = sizeof(FILEDLG);
    fd.fl = fl;
    fd.pszTitle = const_cast<PSZ>("Add Data File Objects");
    fd.pszOKButton = const_cast<PSZ>("Add");
    snprintf(fd.szFullFile, sizeof fd.szFullFile, "%s", full_file.c_str());
    return fd;
  }
  // Runs the dialog with a script that answers `answer`.
  HWND run(FILEDLG& fd, FileDialogAnswer answer) {
    set_file_dialog_script([answer](HWND, const FILEDLG&) { return answer; });
    return WinFileDlg(HWND_DESKTOP, owner, &fd);
  }
  std::string in_docs(const std::string& rest) const { return TempTree::on_c(docs / rest); }
  static std::vector<std::string> table(const FILEDLG& fd) {
    std::vector<std::string> out;
    for (ULONG i = 0; fd.papszFQFilename && i < fd.ulFQFCount; ++i) out.push_back(fd.papszFQFilename[i]);
    return out;
  }

  TempTree tree;
  std::filesystem::path docs;
  HWND owner = 0;
};

}  // namespace filedlgtest
