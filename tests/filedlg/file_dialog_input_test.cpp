// The file dialog driven as a user drives it: keys typed through the memory
// desktop into the dialog's windows while its modal loop runs. A driver
// window's message, posted before the dialog starts, does the typing from
// inside the loop; if the dialog is still up when it is done, the driver
// cancels it, so a fault fails the test instead of hanging it.
#include <functional>

#include "file_dialog_fixture.h"
#include "pm/filedlg/file_dialog_template.h"

namespace {

using namespace filedlgtest;
using os2::pm::filedlg::kFileList;
using os2::pm::filedlg::kFolderList;
using os2::pm::filedlg::kNameField;

constexpr const char* kDriverClass = "FileDialogDriver";
constexpr ULONG UM_DRIVE = WM_USER + 1;

std::function<void(HWND dialog)> g_drive;
HAB g_hab = 0;

HWND dialog_with_focus() {
  HWND focus = WinQueryFocus(HWND_DESKTOP);
  return focus ? WinQueryWindow(focus, QW_PARENT) : 0;
}

MRESULT EXPENTRY driver_proc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  if (msg != UM_DRIVE) return WinDefWindowProc(hwnd, msg, mp1, mp2);
  HWND dialog = dialog_with_focus();
  if (g_drive) g_drive(dialog);
  os2::pm::test::pump_until_idle(g_hab);
  if (WinIsWindow(g_hab, dialog) && WinIsWindowVisible(dialog)) WinDismissDlg(dialog, 0xBAD);
  return nullptr;
}

class FileDialogInput : public FileDialogTest {
 protected:
  void SetUp() override {
    FileDialogTest::SetUp();
    g_hab = hab;
    ASSERT_TRUE(WinRegisterClass(hab, kDriverClass, driver_proc, 0, 0));
    driver = WinCreateWindow(HWND_OBJECT, kDriverClass, "", 0, 0, 0, 0, 0, 0, HWND_TOP, 0, nullptr, nullptr);
  }
  void TearDown() override {
    g_drive = nullptr;
    WinDestroyWindow(driver);
    FileDialogTest::TearDown();
  }

  FILEDLG run_with(ULONG fl, std::function<void(HWND dialog)> drive) {
    g_drive = std::move(drive);
    FILEDLG fd = request(fl, TempTree::on_c(docs));
    WinPostMsg(driver, UM_DRIVE, nullptr, nullptr);
    WinFileDlg(HWND_DESKTOP, owner, &fd);
    return fd;
  }
  void type(const std::string& text) {
    for (char c : text) desk().type_key(static_cast<unsigned char>(c));
    os2::pm::test::pump_until_idle(hab);
  }
  void press(USHORT vk) {
    desk().type_key(0, vk);
    os2::pm::test::pump_until_idle(hab);
  }

  HWND driver = 0;
};

TEST_F(FileDialogInput, TypedNameThenEnter) {
  FILEDLG fd = run_with(FDS_OPEN_DIALOG, [&](HWND dialog) {
    EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), WinWindowFromID(dialog, kNameField));
    type("B.TXT");
    press(VK_NEWLINE);
  });
  EXPECT_EQ(fd.lReturn, DID_OK);
  EXPECT_EQ(std::string(fd.szFullFile), in_docs("b.txt"));
}

TEST_F(FileDialogInput, EscCancels) {
  FILEDLG fd = run_with(FDS_OPEN_DIALOG, [&](HWND) {
    type("a.txt");
    press(VK_ESC);
  });
  EXPECT_EQ(fd.lReturn, DID_CANCEL);
  EXPECT_EQ(std::string(fd.szFullFile), TempTree::on_c(docs));
}

TEST_F(FileDialogInput, TypedFolderNameOpensIt) {
  FILEDLG fd = run_with(FDS_OPEN_DIALOG, [&](HWND) {
    type("sub");
    press(VK_NEWLINE);  // into sub, the field cleared
    type("c.txt");
    press(VK_NEWLINE);
  });
  EXPECT_EQ(fd.lReturn, DID_OK);
  EXPECT_EQ(std::string(fd.szFullFile), in_docs("sub/c.txt"));
}

TEST_F(FileDialogInput, EnterAndDoubleClickOpenFolders) {
  FILEDLG fd = run_with(FDS_OPEN_DIALOG, [&](HWND dialog) {
    HWND folders = WinWindowFromID(dialog, kFolderList);
    ASSERT_EQ(SHORT1FROMMR(WinSendMsg(folders, LM_QUERYITEMCOUNT, nullptr, nullptr)), 2);  // "..", "sub"
    // Enter on "sub" opens it.
    WinSetFocus(HWND_DESKTOP, folders);
    WinSendMsg(folders, LM_SELECTITEM, MPFROMSHORT(1), MPFROMSHORT(TRUE));
    press(VK_NEWLINE);
    // A double click on ".." (the top item) goes back up.
    RECTL r;
    WinQueryWindowRect(folders, &r);
    WinSendMsg(folders, WM_BUTTON1DBLCLK, MPFROM2SHORT(10, r.yTop - 6), nullptr);
    os2::pm::test::pump_until_idle(hab);
    WinSendMsg(folders, LM_SELECTITEM, MPFROMSHORT(1), MPFROMSHORT(TRUE));
    press(VK_NEWLINE);  // "sub" again
    WinSetFocus(HWND_DESKTOP, WinWindowFromID(dialog, kNameField));
    type("c.txt");
    press(VK_NEWLINE);
  });
  EXPECT_EQ(fd.lReturn, DID_OK);
  EXPECT_EQ(std::string(fd.szFullFile), in_docs("sub/c.txt"));
}

TEST_F(FileDialogInput, TypedPatternLimitsTheFileList) {
  tree.file("docs/e.dat");
  FILEDLG fd = run_with(FDS_OPEN_DIALOG, [&](HWND dialog) {
    HWND files = WinWindowFromID(dialog, kFileList);
    EXPECT_EQ(SHORT1FROMMR(WinSendMsg(files, LM_QUERYITEMCOUNT, nullptr, nullptr)), 3);
    type("*.DAT");
    press(VK_NEWLINE);  // filters; the dialog stays
    EXPECT_EQ(SHORT1FROMMR(WinSendMsg(files, LM_QUERYITEMCOUNT, nullptr, nullptr)), 1);
    char text[CCHMAXPATH] = "";
    WinSendMsg(files, LM_QUERYITEMTEXT, MPFROM2SHORT(0, sizeof text), MPFROMP(text));
    EXPECT_STREQ(text, "e.dat");
    WinSendMsg(files, LM_SELECTITEM, MPFROMSHORT(0), MPFROMSHORT(TRUE));  // puts e.dat in the field
    WinSetFocus(HWND_DESKTOP, WinWindowFromID(dialog, kNameField));
    press(VK_NEWLINE);
  });
  EXPECT_EQ(fd.lReturn, DID_OK);
  EXPECT_EQ(std::string(fd.szFullFile), in_docs("e.dat"));
}

TEST_F(FileDialogInput, SelectedFilesAreChosenTogether) {
  FILEDLG fd = run_with(kAddFlags, [&](HWND dialog) {
    HWND files = WinWindowFromID(dialog, kFileList);
    WinSendMsg(files, LM_SELECTITEM, MPFROMSHORT(0), MPFROMSHORT(TRUE));  // a.txt
    WinSendMsg(files, LM_SELECTITEM, MPFROMSHORT(1), MPFROMSHORT(TRUE));  // b.txt
    os2::pm::test::pump_until_idle(hab);
    char field[CCHMAXPATH];
    WinQueryDlgItemText(dialog, kNameField, sizeof field, field);
    EXPECT_STREQ(field, "a.txt");  // the first selected file shows in the field
    WinSetFocus(HWND_DESKTOP, WinWindowFromID(dialog, kNameField));
    press(VK_NEWLINE);
  });
  EXPECT_EQ(fd.lReturn, DID_OK);
  EXPECT_EQ(table(fd), (std::vector<std::string>{in_docs("a.txt"), in_docs("b.txt")}));
  WinFreeFileDlgList(fd.papszFQFilename);
}

}  // namespace
